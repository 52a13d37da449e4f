// Runs the page's world off the page's thread, as the window's run loop runs it: frames at the
// settings' frame rate (speed frames each), or in fast mode as fast as it goes, and pictures only
// when the page asks for one, so at most at the display's rate.
import { loadEngine } from './minebots.js';
import { RunControl } from './run_control.js';
import { leaderOf, rankOf } from './selection.js';

const NoFpsMessage = 'No FPS set in timer, "Doh!"';
const TrailFrames = 90;
// Fast mode runs frames this long between two looks at the page's messages.
const FastSliceMilliseconds = 12;
const ChunkMilliseconds = 2;
// Fast mode would send the whole history after every generation: the chart is renewed this often.
const FastChartMilliseconds = 250;

let engine;
let world;
let watched; // the text of the network file the world watches, if it watches one
let control = new RunControl();
let error = '';
let timer;
let wanted = false;
let changed = false;
let trails = null; // the positions of the last frames while trails are on
let trailGeneration = -1;
let inspecting = false;
let chosen = null;
let chartedGeneration = -1;
let chartedAt = 0;
let chunk = 1;
let fastScheduled = false;
const fastChannel = new MessageChannel();

function newSeed() {
  return crypto.getRandomValues(new BigUint64Array(1))[0].toString();
}

// As the window's timer rounds the frame rate: halves to the even neighbour.
function roundedRate(rate) {
  const rounded = Math.round(rate);
  return Math.abs(rate % 1) === 0.5 && rounded % 2 !== 0 ? rounded - 1 : rounded;
}

// Replaces the world by one of description: {changes, seed}, with network to watch one, or
// {checkpoint}. Returns the programs' text of what kept it from being made, or nothing.
function make(description) {
  let made;
  if (description.checkpoint !== undefined)
    made = new engine.PageWorld(description.checkpoint);
  else if (description.network !== undefined)
    made = new engine.PageWorld(description.changes, description.seed, description.network);
  else
    made = new engine.PageWorld(description.changes, description.seed);
  const problem = made.error();
  if (problem) {
    made.delete();
    return problem;
  }
  world?.delete();
  world = made;
  watched = description.network;
  error = '';
  trails = trails && [];
  chosen = null;
  chartedGeneration = -1;
  changed = true;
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

function run(frames) {
  if (trails === null || control.fast) {
    const failure = world.step(frames);
    if (failure)
      stop(failure);
  } else {
    for (let i = 0; i < frames && !error; ++i) {
      const failure = world.step(1);
      if (failure)
        stop(failure);
      else
        recordTrail();
    }
  }
  changed = true;
}

function fastSlice() {
  fastScheduled = false;
  if (!world || error || control.paused || !control.fast)
    return;
  const end = performance.now() + FastSliceMilliseconds;
  do {
    const started = performance.now();
    run(chunk);
    const took = performance.now() - started;
    // As many frames a chunk as take about ChunkMilliseconds, whatever the size of the world.
    chunk = Math.max(1, Math.min(4096, Math.round(took > 0 ? chunk * ChunkMilliseconds / took : chunk * 2)));
  } while (!error && performance.now() < end);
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
  if (!world || error || control.paused)
    return;
  if (control.fast) {
    scheduleFast();
    return;
  }
  const rate = roundedRate(Number(world.values().iFramesPerSecond));
  if (rate === 0) {
    stop(NoFpsMessage);
    return;
  }
  timer = setInterval(() => {
    run(control.speed);
    offer();
  }, rate > 0 ? 1000 / rate : 0);
}

function inspected(sweepers) {
  const index = chosen ?? leaderOf(sweepers.fitness);
  return {
    index,
    chosen: chosen !== null,
    fitness: sweepers.fitness[index],
    rank: rankOf(sweepers.fitness, index),
    count: sweepers.fitness.length,
    x: sweepers.x[index],
    y: sweepers.y[index],
    bias: Number(world.values().dBias),
    ...world.inspect(index),
  };
}

function history() {
  const now = performance.now();
  if (world.generation() === chartedGeneration || (control.fast && now - chartedAt < FastChartMilliseconds))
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
  const sweepers = world.sweepers();
  const values = world.values();
  postMessage({
    type: 'frame',
    drawing: world.draw(control.fast),
    status: error ? 'Stopped by an error' : control.status(),
    paused: control.paused,
    speed: control.speed,
    fast: control.fast,
    generation: world.generation(),
    frame: world.frame(),
    ticks: Number(values.iNumTicks),
    sweepers,
    trails: control.fast ? null : trails,
    inspected: inspecting ? inspected(sweepers) : undefined,
    history: inspecting ? history() : undefined,
  });
}

// A watched world's link carries its network; a resumed one's its champion.
function started(notice, resumed = false) {
  schedule();
  const network = resumed ? world.bestNetwork().text : watched;
  postMessage({ type: 'started', seed: world.seed(), values: world.values(), notice, resumed, network });
  offer();
}

const controls = {
  pause: () => control.togglePause(),
  step: () => {
    control.step();
    if (control.steps > 0 && !error)
      run(control.steps);
    control.steps = 0;
  },
  faster: () => control.faster(),
  slower: () => control.slower(),
  fast: () => {
    control.fast = !control.fast;
    // Fast mode records no trail: one drawn on would jump.
    trails = trails && [];
  },
  trails: () => {
    trails = trails ? null : [];
  },
};

const handlers = {
  start({ changes, seed, network }) {
    const problem = make({ changes, seed: seed ?? newSeed(), network });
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
    const problem = make({ changes: world.values(), seed, network: watched });
    if (problem)
      postMessage({ type: 'failed', error: problem });
    else
      started(`started again, ${sameSeed ? 'same' : 'new'} seed ${seed}`);
  },
  control({ action }) {
    controls[action]();
    changed = true;
    if (world)
      schedule();
  },
  inspect({ open, sweeper }) {
    inspecting = open;
    chosen = sweeper;
    chartedGeneration = -1;
    changed = true;
  },
  want() {
    wanted = true;
  },
  file({ kind }) {
    if (kind === 'onnx') {
      const { bytes, error: problem } = world ? world.onnx() : { error: 'no run yet' };
      postMessage(bytes ? { type: 'file', kind, bytes } : { type: 'failed', error: problem, checkpoint: true });
      return;
    }
    const texts = {
      statistics: () => world.statisticsCsv(),
      agents: () => world.agentsCsv(),
      checkpoint: () => world.checkpoint(),
    };
    postMessage({ type: 'file', kind, text: world ? texts[kind]() : '' });
  },
};

onmessage = async ({ data }) => {
  engine ??= await loadEngine();
  handlers[data.type](data);
  offer();
};
