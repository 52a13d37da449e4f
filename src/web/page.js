// The page: the field and its keys, the inspector, the settings with a link to the run, and the
// programs' files. The world runs in worker.js; this thread only shows what it sends.
import { AgentsFileLimit } from './agents_file.js';
import { claimLink, makeClaim, readChallenge, relayed, relaySocket, rulesProblem, settingsOf, startWorker } from './classroom.js';
import { chosenText, download } from './files.js';
import { FieldView } from './field_view.js';
import { Inspector } from './inspector.js';
import { actionOf } from './keys.js';
import { loadEngine } from './minebots.js';
import { LinkNetworkLimit, linkOf, packNetwork, readLink, unpackNetwork } from './run_link.js';
import { SettingsPanel } from './settings_panel.js';

// News such as a run started again stays this long.
const NoticeMilliseconds = 4000;
const FileNames = {
  statistics: ['minebots-statistics.csv', 'text/csv'],
  agents: ['minebots-agents.csv', 'text/csv'],
  checkpoint: ['minebots-checkpoint.json', 'application/json'],
  onnx: ['minebots-champion.onnx', 'application/octet-stream'],
  network: ['minebots-champion.json', 'application/json'],
};

const $ = (id) => document.getElementById(id);
// The page passed on (--export-page) carries its worker as a classic script, to start from a Blob URL.
const worker = startWorker('./worker.js');
const field = new FieldView($('field'));
const view = { latest: undefined, fast: false, chosen: null, resumed: false };
// The challenge the page was opened with, {packed, challenge}: its runs keep its rules.
let classroom;
const panels = { inspector: $('inspector'), settings: $('settings'), help: $('help'), legend: $('legend') };

const engine = await loadEngine();
const shipped = engine.shippedValues();
const limits = engine.fileLimits();
const settings = new SettingsPanel({
  form: $('settings-form'), fields: $('settings-fields'), seed: $('seed'), newSeed: $('new-seed'),
  shipped: $('shipped'), file: $('settings-file'), messages: $('settings-messages'),
}, engine.settingKeys(), shipped, {
  apply: (values, seed) => {
    let changes = values;
    if (classroom !== undefined) {
      changes = studentChanges(values);
      const problem = rulesProblem(classroom.challenge, changes, seed);
      if (problem) {
        settings.say([`The challenge's rules: ${problem}`], true);
        return;
      }
      changes = settingsOf(classroom.challenge, changes);
    }
    // A large world answers slowly: the worker warns, and the same Apply again starts it.
    const asked = JSON.stringify([changes, seed]);
    start(changes, seed, { large: view.applied === asked });
    view.applied = asked;
  },
  readFile: async (input) => {
    const file = await chosenText(input, limits.settings);
    if (file === undefined)
      return;
    if (file.problem) {
      settings.say([file.problem], true);
      return;
    }
    const { values, warnings, given } = engine.readSettings(file.text);
    if (given === 0) {
      settings.say([`${file.what} holds no settings; nothing changed`], true);
      return;
    }
    settings.fill(values);
    settings.say([`Read ${file.what}; Apply starts the run with these settings.`, ...warnings], warnings.length > 0);
  },
});
const inspector = new Inspector({
  title: $('inspector-title'), text: $('sweeper-text'), follow: $('follow'), number: $('sweeper-number'),
  network: $('network'), chart: $('chart'), chartNote: $('chart-note'), problem: $('network-problem'),
}, (sweeper) => choose(sweeper));
// WebM comes of the browser's own encoder.
$('record-format').querySelector('[value="webm"]').disabled = typeof VideoEncoder === 'undefined';
$('help-colours').append($('field-legend').cloneNode(true), $('graph-legend').cloneNode(true));

// large: whether a large world starts without a warning; network: the text of a network file to
// watch, or undefined.
function start(changes, seed, { large = true, network } = {}) {
  settings.fill(changes, seed);
  worker.postMessage({ type: 'start', changes, seed, large, network, budget: classroom?.challenge.budget });
}

// The settings a student changed, of values of all of them, against the challenge's.
function studentChanges(values) {
  const given = { ...shipped, ...classroom.challenge.settings };
  return Object.fromEntries(Object.entries(values).filter(([key, value]) => value !== given[key]));
}

// A challenge's run goes on to the next of its seeds.
function nextSeed() {
  const { seeds } = classroom.challenge;
  const next = seeds[(seeds.indexOf(view.seed) + 1) % seeds.length];
  start(view.values, next);
  notice(`started again, seed ${next}`);
}

function openChallenge({ packed, challenge }) {
  classroom = { packed, challenge };
  $('challenge-banner').hidden = false;
  $('challenge-title').textContent = challenge.title;
  const changes = Object.entries(challenge.bounds).map(([key, [low, high]]) => `${key} from ${low} to ${high}`);
  $('challenge-rules').textContent = `Change ${changes.join(', ')} in the settings, and Apply; seeds ${challenge.seeds.join(', ')} `
    + `(New seed takes the next); the run stops after ${challenge.budget} generations. Stop whenever you like, and claim.`;
  start(settingsOf(challenge, {}), challenge.seeds[0]);
}

$('claim').addEventListener('click', () => worker.postMessage({ type: 'claim' }));

async function claim({ seed, values, generation, score, network, error }) {
  if (generation === 0 || error) {
    $('claim-message').textContent = 'No generation has ended yet: claim once one has.';
    return;
  }
  const changes = studentChanges(values);
  const problem = rulesProblem(classroom.challenge, changes, seed);
  if (problem) {
    $('claim-message').textContent = `This run breaks the challenge's rules, and makes no claim: ${problem}`;
    return;
  }
  const made = makeClaim(classroom.packed, { name: $('student-name').value.trim(), changes, seed, generation, score,
    champion: JSON.parse(network).weights });
  download(JSON.stringify(made), 'minebots-claim.json', 'application/json');
  const link = $('claim-link');
  link.href = await claimLink(location, made);
  link.hidden = false;
  $('claim-message').textContent = `Claimed ${score} at generation ${generation}: hand the file or the link to the teacher.`;
  if (relayed(location))
    sendClaim(made);
}

// Served by the classroom's relay, a claim goes to the board at once.
function sendClaim(made) {
  const socket = new WebSocket(relaySocket(location, '/claims'));
  const say = (text) => { $('claim-message').textContent = text; };
  socket.onopen = () => socket.send(JSON.stringify(made));
  socket.onmessage = ({ data }) => {
    const { refused } = JSON.parse(data);
    say(refused === undefined ? 'The teacher\'s board has your claim.' : `The relay refused the claim (${refused}): hand the file to the teacher.`);
    socket.close();
  };
  socket.onerror = () => say('The relay cannot be reached: hand the file or the link to the teacher.');
}

function send(action) {
  worker.postMessage({ type: 'control', action });
}

function toggle(name) {
  const panel = panels[name];
  panel.hidden = !panel.hidden;
  document.querySelector(`[data-action="${name}"]`).setAttribute('aria-pressed', String(!panel.hidden));
  if (name === 'inspector')
    inspect();
}

function inspect() {
  worker.postMessage({ type: 'inspect', open: !panels.inspector.hidden, sweeper: view.chosen });
}

function choose(sweeper) {
  view.chosen = sweeper;
  if (panels.inspector.hidden)
    toggle('inspector');
  else
    inspect();
}

function notice(text) {
  $('notice').textContent = text;
  clearTimeout(notice.timer);
  notice.timer = setTimeout(() => { $('notice').textContent = ''; }, NoticeMilliseconds);
}

function saveFile(kind) {
  worker.postMessage({ type: 'file', kind });
}

const actions = {
  pause: () => send('pause'),
  step: () => send('step'),
  faster: () => send('faster'),
  slower: () => send('slower'),
  fast: () => send('fast'),
  trails: () => send('trails'),
  legend: () => toggle('legend'),
  inspector: () => toggle('inspector'),
  settings: () => toggle('settings'),
  help: () => toggle('help'),
  close: () => {
    if (!panels.help.hidden)
      toggle('help');
  },
  newSeed: () => (classroom === undefined ? worker.postMessage({ type: 'again', sameSeed: false }) : nextSeed()),
  sameSeed: () => worker.postMessage({ type: 'again', sameSeed: true }),
  save: () => saveFile('checkpoint'),
  record: () => worker.postMessage({ type: 'record', format: $('record-format').value }),
};

document.addEventListener('keydown', (event) => {
  const action = actionOf(event);
  if (action === undefined)
    return;
  event.preventDefault();
  actions[action]();
});
for (const button of document.querySelectorAll('[data-action]'))
  button.addEventListener('click', () => actions[button.dataset.action]());
// A button clicked with the pointer gives the focus back to the page, so that Space goes on pausing;
// a click by the keyboard (detail 0) leaves the focus where Tab put it.
document.addEventListener('click', (event) => {
  if (event.detail > 0)
    event.target.closest?.('button')?.blur();
});
for (const button of document.querySelectorAll('[data-file]'))
  button.addEventListener('click', () => saveFile(button.dataset.file === 'agents' && view.agentsTooLarge ? 'checkpoint' : button.dataset.file));
$('field').addEventListener('click', (event) => {
  // Fast mode shows the graph, not the sweepers.
  if (view.shown === undefined || view.fast)
    return;
  const { x, y } = view.shown.sweepers;
  choose(engine.nearestSweeper(x, y, ...field.pointOf(event)));
});
$('checkpoint-file').addEventListener('change', async (event) => {
  const file = await chosenText(event.target, limits.checkpoint);
  if (file === undefined)
    return;
  view.checkpoint = file.what;
  if (file.problem)
    $('file-messages').textContent = file.problem;
  else
    worker.postMessage({ type: 'resume', checkpoint: file.text });
});
$('copy-link').addEventListener('click', async () => {
  if (view.resumed) {
    notice('a run resumed from a checkpoint has no link: its checkpoint (Ctrl+S) takes it on');
    return;
  }
  try {
    await navigator.clipboard.writeText($('link').href);
    notice('link copied');
  } catch {
    notice('the browser keeps the clipboard closed: copy the link from the address bar');
  }
});

// The address bar follows the run, except in a challenge, whose link stays.
function address(url) {
  if (classroom === undefined)
    history.replaceState(null, '', url);
}

// A watched or resumed run's link carries its champion, to watch; one too large for a link is
// offered as its file.
async function showLink(seed, values, network) {
  const link = $('link');
  link.removeAttribute('download');
  if (link.href.startsWith('blob:'))
    URL.revokeObjectURL(link.href);
  const net = network === undefined ? undefined : await packNetwork(network);
  if (view.resumed && network === undefined) {
    link.removeAttribute('href');
    link.textContent = 'A run resumed before its first generation ended has no link';
    address(location.pathname);
    return;
  }
  if (net !== undefined && net.length > LinkNetworkLimit) {
    link.href = URL.createObjectURL(new Blob([network], { type: FileNames.network[1] }));
    link.download = FileNames.network[0];
    link.textContent = 'The champion is too large for a link: save its file, to watch with --watch';
    address(location.pathname);
    return;
  }
  link.href = linkOf(location, seed, values, shipped, net);
  link.textContent = net === undefined ? 'Link to this run' : 'Link to watch this champion';
  address(link.href);
}

const messages = {
  started({ seed, values, notice: news, resumed, network }) {
    Object.assign(view, { resumed, seed, values });
    view.chosen = null;
    settings.fill(values, seed);
    settings.say([]);
    $('file-messages').textContent = '';
    $('error').textContent = '';
    showLink(seed, values, network);
    if (news)
      notice(news);
    inspect();
  },
  failed({ error, checkpoint }) {
    if (checkpoint) {
      $('file-messages').textContent = `${view.checkpoint}: ${error}`;
      return;
    }
    settings.say([error], true);
    if (view.shown === undefined) {
      $('status').textContent = 'Not started';
      $('error').textContent = error;
    }
    if (panels.settings.hidden)
      toggle('settings');
  },
  claim,
  budget({ generations }) {
    notice(`the challenge's ${generations} generations are done: claim your result`);
  },
  stopped({ error }) {
    $('error').textContent = error;
  },
  frame(data) {
    view.latest = data;
  },
  recording({ name, bytes, error }) {
    if (error) {
      notice(`${name} not recorded: ${error}`);
      return;
    }
    download(bytes, name, name.endsWith('.webm') ? 'video/webm' : 'image/gif');
    notice(`recorded ${name}`);
  },
  file({ kind, text, bytes }) {
    const [name, type] = FileNames[kind];
    download(bytes ?? text, name, type);
  },
};
worker.onmessage = ({ data }) => messages[data.type](data);
worker.onerror = (event) => { $('error').textContent = event.message; };

function showFrame(data) {
  view.shown = data;
  view.fast = data.fast;
  if (view.agentsTooLarge !== data.agentsTooLarge) {
    view.agentsTooLarge = data.agentsTooLarge;
    document.querySelector('[data-file="agents"]').textContent = data.agentsTooLarge
      ? `Agents CSV: too large (over ${AgentsFileLimit / 2 ** 20} MiB), save the checkpoint` : 'Agents CSV';
  }
  const ring = data.inspected && !data.fast ? data.inspected.index : undefined;
  field.show(data, ring);
  const recording = data.recording >= 0 ? ` · recording, ${data.recording} frames` : '';
  $('status').textContent = `${data.status} · generation ${data.generation} · frame ${data.frame} / ${data.ticks}${recording}`;
  $('progress').value = data.ticks > 0 ? data.frame / data.ticks : 0;
  $('field-legend').hidden = data.fast;
  $('graph-legend').hidden = !data.fast;
  const pause = document.querySelector('[data-action="pause"]');
  pause.textContent = data.paused ? 'Resume' : 'Pause';
  document.querySelector('[data-action="step"]').disabled = !data.paused;
  document.querySelector('[data-action="fast"]').setAttribute('aria-pressed', String(data.fast));
  document.querySelector('[data-action="trails"]').setAttribute('aria-pressed', String(data.trails !== null && !data.fast));
  document.querySelector('[data-action="record"]').setAttribute('aria-pressed', String(data.recording >= 0));
  if (data.inspected && !panels.inspector.hidden)
    inspector.show(data.inspected);
  if (data.history)
    inspector.showHistory(data.history);
}

// One picture a display frame, and the next asked for once this one is shown.
function frame() {
  if (view.latest !== undefined) {
    showFrame(view.latest);
    view.latest = undefined;
  }
  worker.postMessage({ type: 'want' });
  requestAnimationFrame(frame);
}

// The page passed on watches the champion it carries, unless opened with a link.
const champion = document.getElementById('champion')?.textContent;
const link = readLink(location.search, location.hash);
const challenged = new URLSearchParams(location.hash.slice(1)).get('challenge');
if (challenged !== null) {
  try {
    openChallenge(await readChallenge(challenged, engine.settingKeys()));
  } catch (failure) {
    messages.failed({ error: failure.message });
  }
} else if (champion && !location.search && !location.hash) {
  const { changes, seed, network } = JSON.parse(champion);
  start(changes, seed, { network });
} else if (link.net === undefined) {
  start(link.changes, link.seed);
} else {
  try {
    start(link.changes, link.seed, { network: await unpackNetwork(link.net) });
  } catch (failure) {
    settings.fill(link.changes, link.seed);
    messages.failed({ error: failure.message });
  }
}
requestAnimationFrame(frame);
