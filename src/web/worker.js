// Runs the page's world off the page's thread, as the window's run loop runs it: frames at the
// settings' frame rate (speed frames each), or in fast mode as fast as it goes, and pictures only
// when the page asks for one, so at most at the display's rate.
import { AgentsFile } from './agents_file.js';
import { loadEngine } from './minebots.js';

const NoFpsMessage = 'No FPS set in timer, "Doh!"';
const TrailFrames = 90;
// The recordings' rate, as the core's.
const FramesPerSecond = 50;
// From this many sweepers on, a world asked for with large false is not made but warned of.
const LargeWorldSweepers = 10000;
// Fast mode runs frames this long between two looks at the page's messages.
const FastSliceMilliseconds = 12;
const ChunkMilliseconds = 2;
// Fast mode would send the whole history after every generation: the chart is renewed this often.
const FastChartMilliseconds = 250;

let engine;
let world;
let agents;
let watched; // the text of the network file the world watches, if it watches one
let budget = Infinity; // the generations a challenge's run may complete
let ticks; // the world's iNumTicks, read once when it is made
let control; // the window's run control, made with the engine
let fast = false;
let error = '';
let timer;
let wanted = false;
let changed = false;
let drawn = false; // the page holds the picture of the world as it is
let trails = null; // the positions of the last frames while trails are on
let trailGeneration = -1;
let inspecting = false;
let chosen = null;
let chartedGeneration = -1;
let chartedAt = 0;
let chunk = 1;
let fastScheduled = false;
let recordingName = '';
let webm = null; // the WebM being recorded
const fastChannel = new MessageChannel();

// The engine's calls throw the programs' errors; here, and only here, they become values: {value}
// of what call returns, or {error} with the programs' text.
function attempt(call) {
  try {
    return { value: call() };
  } catch (failure) {
    return { error: failure instanceof Error ? failure.message : String(failure) };
  }
}

function newSeed() {
  return crypto.getRandomValues(new BigUint64Array(1))[0].toString();
}

// As the window's timer rounds the frame rate: halves to the even neighbour.
function roundedRate(rate) {
  const rounded = Math.round(rate);
  return Math.abs(rate % 1) === 0.5 && rounded % 2 !== 0 ? rounded - 1 : rounded;
}

// What keeps a made world from replacing the running one, or nothing: a frame rate at which the
// window's timer stops at its first frame, or, unless large, a size that answers slowly.
function refusal(made, large) {
  const { iFramesPerSecond: rate, iNumSweepers: sweepers } = made.values();
  if (roundedRate(Number(rate)) === 0)
    return `${NoFpsMessage} (iFramesPerSecond is ${rate})`;
  if (large === false && Number(sweepers) >= LargeWorldSweepers)
    return `${sweepers} sweepers: every frame takes long and the page answers slowly; Apply again to start`;
  return '';
}

// Replaces the world by one of description: {changes, seed}, with network to watch one, or
// {checkpoint}. Returns the programs' text of what kept it from being made, or nothing.
function make(description) {
  const { value: made, error: failure } = attempt(() => {
    if (description.checkpoint !== undefined)
      return new engine.PageWorld(description.checkpoint);
    if (description.network !== undefined)
      return new engine.PageWorld(description.changes, description.seed, description.network);
    return new engine.PageWorld(description.changes, description.seed);
  });
  if (failure)
    return failure;
  const problem = refusal(made, description.large);
  if (problem) {
    made.delete();
    return problem;
  }
  world?.delete();
  world = made;
  ticks = Number(made.values().iNumTicks);
  watched = description.network;
  budget = description.budget ?? Infinity;
  webm = null; // a recording ends with its world
  agents = new AgentsFile(engine.agentsHeader());
  error = '';
  trails = trails && [];
  chosen = null;
  chartedGeneration = -1;
  changed = true;
  drawn = false;
  return '';
}

function stop(text) {
  error = text;
  schedule();
  postMessage({ type: 'stopped', error });
}

function recordTrail() {
  if (world.generation() !== trailGeneration)
    trails = [];
  trailGeneration = world.generation();
  const { x, y } = world.sweepers();
  trails.push({ x, y });
  if (trails.length > TrailFrames)
    trails.shift();
}

function step(frames) {
  const { error: failure } = attempt(() => world.step(frames));
  agents.add(world.takeAgentRows());
  if (failure)
    stop(failure);
  return !failure;
}

// The frames until the run has completed its budget of generations: a generation's last frame is
// frame iNumTicks, and the one after it breeds.
function framesLeft() {
  const left = budget - world.generation();
  if (left === Infinity)
    return Infinity;
  return left <= 0 ? 0 : ticks - world.frame() + 1 + (left - 1) * (ticks + 1);
}

function run(asked) {
  const left = framesLeft();
  const frames = Math.min(asked, left);
  if (frames === left) {
    control.pause();
    schedule();
    postMessage({ type: 'budget', generations: budget });
  }
  if ((trails === null || fast) && webm === null) {
    step(frames);
  } else {
    for (let i = 0; i < frames && !error; ++i) {
      if (!step(1))
        break;
      if (trails !== null && !fast)
        recordTrail();
      if (webm !== null)
        addVideoFrame();
    }
  }
  changed = true;
  drawn = false;
}

// A WebM recording: the core's frames, encoded by the browser's WebCodecs and muxed by Mediabunny.
async function startVideo() {
  const { BufferTarget, Output, VideoSample, VideoSampleSource, WebMOutputFormat } = await import('./vendor/mediabunny.min.mjs');
  const output = new Output({ format: new WebMOutputFormat(), target: new BufferTarget() });
  const source = new VideoSampleSource({ codec: 'vp8', bitrate: 2e6 });
  output.addVideoTrack(source, { frameRate: FramesPerSecond });
  webm = { output, source, VideoSample, frames: 0, pending: output.start() };
}

function addVideoFrame() {
  const { width, height, rgb } = world.recordedFrame();
  const rgbx = new Uint8Array(width * height * 4);
  for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
    rgbx[j] = rgb[i];
    rgbx[j + 1] = rgb[i + 1];
    rgbx[j + 2] = rgb[i + 2];
  }
  const sample = new webm.VideoSample(rgbx, {
    format: 'RGBX', codedWidth: width, codedHeight: height, timestamp: webm.frames / FramesPerSecond, duration: 1 / FramesPerSecond,
  });
  ++webm.frames;
  const { source } = webm;
  webm.pending = webm.pending.then(() => source.add(sample)).finally(() => sample.close());
}

async function finishVideo() {
  const { output, pending } = webm;
  webm = null;
  await pending;
  await output.finalize();
  return new Uint8Array(output.target.buffer);
}

function fastSlice() {
  fastScheduled = false;
  if (!world || error || control.paused() || !fast)
    return;
  const end = performance.now() + FastSliceMilliseconds;
  do {
    const started = performance.now();
    run(chunk);
    const took = performance.now() - started;
    // As many frames a chunk as take about ChunkMilliseconds, whatever the size of the world.
    chunk = Math.max(1, Math.min(4096, Math.round(took > 0 ? chunk * ChunkMilliseconds / took : chunk * 2)));
  } while (!error && !control.paused() && performance.now() < end);
  offer();
  scheduleFast();
}

function scheduleFast() {
  if (!fastScheduled) {
    fastScheduled = true;
    fastChannel.port2.postMessage(0);
  }
}
fastChannel.port1.onmessage = fastSlice;

function schedule() {
  clearInterval(timer);
  timer = undefined;
  if (!world || error || control.paused())
    return;
  if (fast) {
    scheduleFast();
    return;
  }
  const rate = roundedRate(Number(world.values().iFramesPerSecond));
  timer = setInterval(() => {
    run(control.speed());
    offer();
  }, rate > 0 ? 1000 / rate : 0);
}

function inspected(sweepers) {
  const index = chosen ?? world.leader();
  const { value: network, error: problem } = attempt(() => world.inspect(index));
  return {
    index,
    chosen: chosen !== null,
    fitness: sweepers.fitness[index],
    rank: world.rank(index),
    count: sweepers.fitness.length,
    x: sweepers.x[index],
    y: sweepers.y[index],
    bias: Number(world.values().dBias),
    ...(problem ? { error: problem } : network),
  };
}

function history() {
  const now = performance.now();
  if (world.generation() === chartedGeneration || (fast && now - chartedAt < FastChartMilliseconds))
    return undefined;
  chartedGeneration = world.generation();
  chartedAt = now;
  return world.history();
}

// The latest picture, if the page wants one and it differs from the last.
function offer() {
  if (!wanted || !changed || !world)
    return;
  wanted = false;
  changed = false;
  // A click that only chooses another sweeper needs no new picture, which takes long in a large world.
  const drawing = drawn ? undefined : world.draw(fast);
  drawn = true;
  const sweepers = world.sweepers();
  const values = world.values();
  postMessage({
    type: 'frame',
    drawing,
    graphBest: world.latestBest(),
    status: error ? 'Stopped by an error' : control.status(fast),
    paused: control.paused(),
    speed: control.speed(),
    fast,
    agentsTooLarge: agents.tooLarge,
    generation: world.generation(),
    frame: world.frame(),
    ticks: Number(values.iNumTicks),
    sweepers,
    trails: fast ? null : trails,
    recording: world.recordedFrames(),
    inspected: inspecting ? inspected(sweepers) : undefined,
    history: inspecting ? history() : undefined,
  });
}

// A watched world's link carries its network; a resumed one's its champion.
function started(notice, resumed = false) {
  schedule();
  const news = control.paused() ? [notice, 'starts paused: Space or Resume runs it'].filter(Boolean).join('; ') : notice;
  const network = resumed ? attempt(() => world.bestNetwork()).value : watched;
  postMessage({ type: 'started', seed: world.seed(), values: world.values(), notice: news, resumed, network });
  offer();
}

const controls = {
  pause: () => control.togglePause(),
  step: () => {
    control.step();
    // Running, the loop's own passes take the frames.
    const frames = control.framesThisPass(false, fast);
    if (control.paused() && frames > 0 && !error)
      run(frames);
  },
  faster: () => control.faster(),
  slower: () => control.slower(),
  fast: () => {
    fast = !fast;
    // Fast mode records no trail: one drawn on would jump.
    trails = trails && [];
  },
  trails: () => {
    trails = trails ? null : [];
  },
};

const handlers = {
  start({ changes, seed, large, network, budget: generations }) {
    const problem = make({ changes, seed: seed ?? newSeed(), large, network, budget: generations });
    if (problem)
      postMessage({ type: 'failed', error: problem });
    else
      started();
  },
  resume({ checkpoint }) {
    const problem = make({ checkpoint });
    if (problem)
      postMessage({ type: 'failed', error: problem, checkpoint: true });
    else
      started(`resumed at generation ${world.generation()}, frame ${world.frame()}`, true);
  },
  again({ sameSeed }) {
    if (!world)
      return;
    const seed = sameSeed ? world.seed() : newSeed();
    const problem = make({ changes: world.values(), seed, network: watched, budget });
    if (problem)
      postMessage({ type: 'failed', error: problem });
    else
      started(`started again, ${sameSeed ? 'same' : 'new'} seed ${seed}`);
  },
  control({ action }) {
    controls[action]();
    changed = true;
    drawn = false;
    if (world)
      schedule();
  },
  inspect({ open, sweeper }) {
    inspecting = open;
    chosen = sweeper;
    chartedGeneration = -1;
    changed = true;
  },
  // What a student's claim needs of the run, which stops there.
  claim() {
    if (!world)
      return;
    control.pause();
    schedule();
    const { value: text, error: problem } = attempt(() => world.bestNetwork());
    postMessage({ type: 'claim', seed: world.seed(), values: world.values(), generation: world.generation(),
      score: world.latestBest(), network: text, error: problem });
  },
  want() {
    wanted = true;
  },
  // The Record button: starts, or stops and hands the GIF or the WebM to the page.
  async record({ format }) {
    if (!world)
      return;
    if (world.recordedFrames() < 0) {
      if (format === 'webm')
        await startVideo();
      world.startRecording();
      recordingName = `minebots-${world.seed()}-${world.generation()}.${format}`;
      if (webm !== null)
        addVideoFrame();
    } else {
      const gif = world.stopRecording();
      try {
        const bytes = webm === null ? gif : await finishVideo();
        postMessage({ type: 'recording', name: recordingName, bytes }, [bytes.buffer]);
      } catch (failure) {
        postMessage({ type: 'recording', name: recordingName, error: String(failure) });
      }
    }
    changed = true;
    offer();
  },
  async file({ kind }) {
    if (kind === 'onnx') {
      const { value: bytes, error: problem } = world ? attempt(() => world.onnx()) : { error: 'no run yet' };
      postMessage(bytes ? { type: 'file', kind, bytes } : { type: 'failed', error: problem, checkpoint: true });
      return;
    }
    const texts = {
      statistics: () => world.statisticsCsv(),
      agents: () => agents.blob(),
      checkpoint: () => world.checkpoint(),
    };
    const text = world ? await texts[kind]() : '';
    if (text !== undefined)
      postMessage({ type: 'file', kind, text });
  },
};

onmessage = async ({ data }) => {
  engine ??= await loadEngine();
  control ??= new engine.RunControl();
  handlers[data.type](data);
  offer();
};
