// The teacher's page: makes a challenge, its link and QR code, and keeps the board of its claims,
// each replayed in a worker and accepted only when the replay bears it out bit for bit.
import {
  challengeLink, checkedChallenge, claimProblem, claimTextOf, ClaimFileLimit, packChallenge, parseClaim, readChallenge,
  relayed, relaySocket, replayProblem, settingsOf, startWorker,
} from './classroom.js';
import { encode } from './vendor/uqr.mjs';
import uPlot from './vendor/uPlot.esm.js';
import { loadEngine } from './minebots.js';

const $ = (id) => document.getElementById(id);
const engine = await loadEngine();
const keys = engine.settingKeys();
const shipped = engine.shippedValues();
// The open challenge: {packed, challenge}, and every claim given to it.
let open;
let entries = [];
let curves;

function element(tag, text, attributes = {}) {
  const made = document.createElement(tag);
  if (text !== undefined)
    made.textContent = text;
  for (const [name, value] of Object.entries(attributes))
    made.setAttribute(name, value);
  return made;
}

// The challenge of the form; throws an Error that says what is wrong.
function formChallenge() {
  const changes = {};
  for (const line of $('challenge-settings').value.split('\n').map((text) => text.trim()).filter(Boolean)) {
    const [key, value] = line.split('=').map((part) => part.trim());
    changes[key] = value ?? '';
  }
  // The settings as the programs read them, each value in its shortest exact form.
  let made;
  try {
    made = new engine.PageWorld(changes, '1');
  } catch (failure) {
    throw new Error(`the settings: ${failure.message}`);
  }
  const values = made.values();
  made.delete();
  const settings = Object.fromEntries(Object.entries(values).filter(([key, value]) => value !== shipped[key]));
  const bounds = {};
  for (const line of $('challenge-bounds').value.split('\n').map((text) => text.trim()).filter(Boolean)) {
    const [key, low, high, ...rest] = line.split(/\s+/);
    if (rest.length > 0 || high === undefined)
      throw new Error(`"${line}": a line is a setting, its lowest and its highest value`);
    bounds[key] = [Number(low), Number(high)];
  }
  const seeds = $('challenge-seeds').value.trim().split(/[\s,]+/).filter(Boolean);
  return checkedChallenge({ title: $('challenge-title').value.trim(), settings, bounds, seeds, budget: Number($('challenge-budget').value) }, keys);
}

function drawQr(link) {
  const { size, data } = encode(link, { ecc: 'M', border: 4 });
  const canvas = $('qr');
  canvas.width = size;
  canvas.height = size;
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, size, size);
  context.fillStyle = '#000';
  data.forEach((row, y) => row.forEach((dark, x) => dark && context.fillRect(x, y, 1, 1)));
}

$('challenge-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  $('challenge-problem').textContent = '';
  try {
    const challenge = formChallenge();
    const link = await challengeLink(location, challenge);
    const packed = await packChallenge(challenge);
    history.replaceState(null, '', `#challenge=${packed}`);
    showChallenge(link, { packed, challenge });
  } catch (failure) {
    $('challenge-made').hidden = true;
    $('challenge-problem').textContent = failure.message;
  }
});

function rulesText(challenge) {
  const changes = Object.entries(challenge.bounds).map(([key, [low, high]]) => `${key} from ${low} to ${high}`);
  const fixed = Object.entries(challenge.settings).map(([key, value]) => `${key}=${value}`);
  return `Students may change ${changes.join(', ')}; seeds ${challenge.seeds.join(', ')}; at most ${challenge.budget} generations.`
    + (fixed.length > 0 ? ` Every run has ${fixed.join(', ')}.` : '');
}

function showChallenge(link, challenge) {
  const anchor = $('challenge-link');
  anchor.href = link;
  anchor.textContent = link;
  $('challenge-length').textContent = `${link.length} characters`;
  drawQr(link);
  $('challenge-made').hidden = false;
  openBoard(challenge);
}

function fillForm({ title, settings, bounds, seeds, budget }) {
  $('challenge-title').value = title;
  $('challenge-settings').value = Object.entries(settings).map(([key, value]) => `${key}=${value}`).join('\n');
  $('challenge-bounds').value = Object.entries(bounds).map(([key, [low, high]]) => `${key} ${low} ${high}`).join('\n');
  $('challenge-seeds').value = seeds.join(' ');
  $('challenge-budget').value = budget;
}

function openBoard(challenge) {
  if (open?.packed !== challenge.packed)
    entries = [];
  open = challenge;
  $('board').hidden = false;
  $('board-title').textContent = `The board: ${challenge.challenge.title}`;
  $('board-rules').textContent = rulesText(challenge.challenge);
  render();
}

// Replays, in as many workers as the machine has cores.
const workers = Array.from({ length: Math.max(1, Math.min(navigator.hardwareConcurrency || 2, 8)) },
  () => ({ worker: startWorker('./claim_worker.js'), busy: false }));
const queue = [];

function dispatch() {
  for (const slot of workers) {
    if (slot.busy || queue.length === 0)
      continue;
    const entry = queue.shift();
    slot.busy = true;
    slot.worker.onmessage = ({ data }) => {
      slot.busy = false;
      judge(entry, data);
      dispatch();
    };
    const { claim } = entry;
    slot.worker.postMessage({ id: 0, settings: settingsOf(open.challenge, claim.changes), seed: claim.seed, generations: claim.generation });
  }
}

function judge(entry, replay) {
  const reason = replay.error === undefined ? replayProblem(entry.claim, replay) : `the replay fails: ${replay.error}`;
  Object.assign(entry, { state: reason ? 'rejected' : 'accepted', reason, best: replay.best });
  render();
}

// A claim's text from a file or a link: rejected at once if it is malformed or breaks the rules,
// otherwise replayed.
async function take(label, text) {
  const entry = { label, state: 'pending' };
  try {
    entry.claim = parseClaim(await text());
    entry.order = JSON.stringify(entry.claim);
    const problem = await claimProblem(entry.claim, open.challenge, keys);
    if (problem)
      Object.assign(entry, { state: 'rejected', reason: problem });
  } catch (failure) {
    Object.assign(entry, { state: 'rejected', reason: failure.message });
  }
  entry.order ??= `${label}\n${entry.reason}`;
  entries.push(entry);
  if (entry.state === 'pending') {
    queue.push(entry);
    dispatch();
  }
  render();
}

function fileText(file) {
  return async () => {
    if (file.size > ClaimFileLimit)
      throw new Error(`${file.size} bytes, more than the ${ClaimFileLimit} a claim file may have`);
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(await file.arrayBuffer());
    } catch {
      throw new Error('not a claim: the file is not UTF-8 text');
    }
  };
}

function takeFiles(files) {
  for (const file of files)
    take(file.webkitRelativePath || file.name, fileText(file));
}

// Every file of a dropped folder, however deep.
async function filesOf(item) {
  if (item.isFile)
    return [await new Promise((done, fail) => item.file(done, fail))];
  const reader = item.createReader();
  const found = [];
  for (let batch = await new Promise((done, fail) => reader.readEntries(done, fail)); batch.length > 0;
    batch = await new Promise((done, fail) => reader.readEntries(done, fail)))
    for (const child of batch)
      found.push(...await filesOf(child));
  return found;
}

const compare = (a, b) => (a < b ? -1 : a > b ? 1 : 0);
const byScore = (a, b) => b.claim.score - a.claim.score || a.claim.generation - b.claim.generation || compare(a.order, b.order);
const changesText = (changes) => Object.entries(changes).map(([key, value]) => `${key}=${value}`).join(', ') || 'none';

function render() {
  const accepted = entries.filter((entry) => entry.state === 'accepted').sort(byScore);
  const rejected = entries.filter((entry) => entry.state === 'rejected').sort((a, b) => compare(a.order, b.order));
  const pending = entries.length - accepted.length - rejected.length;
  $('board-status').textContent = `${accepted.length} accepted, ${rejected.length} rejected${pending > 0 ? `, ${pending} replaying` : ''}`;
  $('ranking').tBodies[0].replaceChildren(...accepted.map((entry, i) => {
    const row = element('tr');
    for (const cell of [i + 1, entry.claim.name || '(no name)', entry.claim.score, entry.claim.generation, entry.claim.seed, changesText(entry.claim.changes)])
      row.append(element('td', String(cell)));
    return row;
  }));
  $('rejected').replaceChildren(...rejected.map((entry) => element('li', `${entry.claim?.name || entry.label}: ${entry.reason}`)));
  showCurves(accepted);
  showGroups(accepted);
}

function showCurves(accepted) {
  curves?.destroy();
  curves = undefined;
  if (accepted.length === 0)
    return;
  const length = Math.max(...accepted.map((entry) => entry.best.length));
  const x = Array.from({ length }, (_, i) => i + 1);
  const series = accepted.map((entry, i) => ({ label: `${i + 1}. ${entry.claim.name}`, stroke: `hsl(${(i * 137) % 360}, 70%, 42%)`, width: 1.5 }));
  curves = new uPlot({
    title: 'Best fitness per generation', width: Math.max(300, $('curves').clientWidth), height: 260,
    scales: { x: { time: false } }, axes: [{ label: 'generation' }, { label: 'best fitness' }],
    series: [{ label: 'generation' }, ...series],
  }, [x, ...accepted.map((entry) => x.map((_, i) => entry.best[i] ?? null))], $('curves'));
}

const valueOf = (claim, key) => String(Number(claim.changes[key] ?? open.challenge.settings[key] ?? shipped[key]));
const significant = (value) => Number(value.toPrecision(4)).toString();

// For each setting students may change: the accepted claims grouped by its value, groups of two or
// more ranked by their mean with Welch's test against the best, the others listed without a test.
function showGroups(accepted) {
  const tables = Object.keys(open.challenge.bounds).map((key) => {
    const groups = new Map();
    for (const entry of accepted) {
      const value = valueOf(entry.claim, key);
      groups.set(value, [...(groups.get(value) ?? []), entry.claim.score]);
    }
    const values = [...groups.keys()].sort((a, b) => Number(a) - Number(b));
    const tested = values.filter((value) => groups.get(value).length >= 2);
    const table = element('table');
    table.append(element('caption', key));
    const head = element('tr');
    for (const title of [key, 'claims', 'mean', 'sd', '95 % interval', 'p against the best'])
      head.append(element('th', title, { scope: 'col' }));
    table.append(head);
    const rows = engine.rankGroups(tested.map((value) => groups.get(value))).map((rank) => [tested[rank.group], rank.count,
      significant(rank.mean), significant(rank.sd), `${significant(rank.low)} to ${significant(rank.high)}`,
      rank.p === undefined ? '' : significant(rank.p)]);
    for (const value of values.filter((each) => groups.get(each).length < 2))
      rows.push([value, 1, significant(groups.get(value)[0]), '', '', 'one claim: no test']);
    for (const cells of rows) {
      const row = element('tr');
      for (const cell of cells)
        row.append(element('td', String(cell)));
      table.append(row);
    }
    return table;
  });
  $('groups').replaceChildren(...tables);
}

$('claim-files').addEventListener('change', (event) => {
  takeFiles(event.target.files);
  event.target.value = '';
});
$('claim-folder').addEventListener('change', (event) => {
  takeFiles(event.target.files);
  event.target.value = '';
});
$('add-links').addEventListener('click', () => {
  for (const line of $('claim-links').value.split('\n').map((text) => text.trim()).filter(Boolean))
    take('a pasted link', () => claimTextOf(line));
  $('claim-links').value = '';
});
const drop = $('drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', async (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  const items = [...event.dataTransfer.items].map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
  if (items.length === 0) {
    takeFiles(event.dataTransfer.files);
    return;
  }
  for (const item of items)
    takeFiles(await filesOf(item));
});

// The claims that the classroom's relay passes on, as they come.
function listen() {
  const socket = new WebSocket(relaySocket(location, '/board'));
  socket.onopen = () => { $('board-live').textContent = 'Claims arrive live from the relay.'; };
  socket.onclose = () => { $('board-live').textContent = 'The relay is gone: claims no longer arrive live.'; };
  socket.onmessage = ({ data }) => take('a claim sent live', async () => data);
}

// Opened with a challenge, the board of it; with a claim, the board of the claim's challenge.
async function opened() {
  const fragment = new URLSearchParams(location.hash.slice(1));
  let packed = fragment.get('challenge');
  const claimed = fragment.get('claim');
  try {
    if (claimed !== null)
      packed = parseClaim(await claimTextOf(location.hash)).challenge;
    if (packed === null)
      return;
    const challenge = await readChallenge(packed, keys);
    fillForm(challenge.challenge);
    showChallenge(await challengeLink(location, challenge.challenge), challenge);
    if (claimed !== null)
      take('the opened link', () => claimTextOf(location.hash));
    if (relayed(location))
      listen();
  } catch (failure) {
    $('challenge-problem').textContent = failure.message;
  }
}
await opened();
