// The page as a user meets it, in Debian's chromium: keys and buttons, the link, outside input shown
// as text, the programs' files in both directions, bad settings, and what the pictures show.
// Run by scripts/test with MINEBOTS_HEADLESS and MINEBOTS_SITE set; MINEBOTS_WEB_SCREENSHOTS names a
// folder to keep the screenshots in.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { accessibilityFaults, newPage, openTestBrowser, waitForFile } from './browser.mjs';

const headless = process.env.MINEBOTS_HEADLESS;
const site = resolve(process.env.MINEBOTS_SITE);
const kept = process.env.MINEBOTS_WEB_SCREENSHOTS;
// Short generations of few sweepers, so that fast mode passes several in a moment.
const small = { seed: '9', iNumTicks: '100', iNumSweepers: '7', dMutationRate: '0.2' };

let folder;
let downloads;
let browser;
let url;
let close;

before(async () => {
  ({ folder, downloads, browser, url, close } = await openTestBrowser(site, 'page'));
});
after(() => close());


const queryOf = (values) => `?${new URLSearchParams(values)}`;
// A network file in a link's fragment, as the page packs it.
const fragmentOf = (text) => `#net=${deflateRawSync(text).toString('base64url')}`;

async function open(query, width = 1366, height = 768) {
  const page = await newPage(browser, width, height);
  await page.goto(url + query, { waitUntil: 'load' });
  return page;
}

const statusOf = (page) => page.$eval('#status', (status) => status.textContent);

async function waitForStatus(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('status').textContent),
    {}, pattern.source);
  return statusOf(page);
}

// The status that single frames lead to, where the generation's end takes one of them.
function stepped({ generation, frame }, steps, ticks) {
  for (let i = 0; i < steps; ++i) {
    if (frame === ticks) {
      ++generation;
      frame = 0;
    } else {
      ++frame;
    }
  }
  return new RegExp(`generation ${generation} · frame ${frame} /`);
}

function numbersOf(status) {
  const [, generation, frame] = /generation (\d+) · frame (\d+)/.exec(status);
  return { generation: Number(generation), frame: Number(frame) };
}

// Runs in fast mode until the status counts at least this many generations, then pauses.
async function runGenerations(page, count) {
  await page.click('[data-action="fast"]');
  await page.waitForFunction((least) => Number(/generation (\d+)/.exec(document.getElementById('status').textContent)?.[1]) >= least,
    {}, count);
  await page.click('[data-action="pause"]');
  await page.click('[data-action="fast"]');
  return numbersOf(await waitForStatus(page, /^Paused · speed/));
}

async function downloadText(page, kind) {
  const names = { statistics: 'minebots-statistics.csv', agents: 'minebots-agents.csv', checkpoint: 'minebots-checkpoint.json',
    onnx: 'minebots-champion.onnx' };
  if (await page.$eval('#settings', (panel) => panel.hidden))
    await page.click('[data-action="settings"]');
  await page.click(`[data-file="${kind}"]`);
  return waitForFile(join(downloads, names[kind]));
}

function runHeadless(args) {
  return execFileSync(headless, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

// Pixels of an element's screenshot that each test picks, counted in the page; clip: {x, y, width,
// height} of the element, in fractions of its size, to count in.
async function countColours(page, selector, tests, name, clip) {
  const element = await page.$(selector);
  const box = await element.boundingBox();
  // The clip is of the page, the box of the viewport.
  const [scrollX, scrollY] = await page.evaluate(() => [window.scrollX, window.scrollY]);
  const area = clip && { x: scrollX + box.x + clip.x * box.width, y: scrollY + box.y + clip.y * box.height,
    width: clip.width * box.width, height: clip.height * box.height };
  const options = kept ? { path: join(kept, `${name}.png`) } : {};
  const png = await (area ? page.screenshot({ ...options, clip: area }) : element.screenshot(options));
  return page.evaluate(async (base64, sources) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const predicates = Object.entries(sources).map(([key, source]) => [key, new Function('r', 'g', 'b', `return ${source};`)]);
    const counts = Object.fromEntries(predicates.map(([key]) => [key, 0]));
    for (let i = 0; i < pixels.length; i += 4)
      for (const [key, predicate] of predicates)
        if (predicate(pixels[i], pixels[i + 1], pixels[i + 2]))
          ++counts[key];
    return counts;
  }, Buffer.from(png).toString('base64'), tests);
}

const Green = 'r < 60 && g > 100 && b < 60';
const Dark = 'r < 60 && g < 60 && b < 60';
const Red = 'r > 200 && g < 60 && b < 60';
const Blue = 'r < 60 && g < 60 && b > 200';
const WeightBlue = 'Math.abs(r - 33) < 20 && Math.abs(g - 102) < 20 && Math.abs(b - 172) < 20';
const WeightOrange = 'Math.abs(r - 230) < 20 && Math.abs(g - 97) < 20 && b < 30';
const Ring = 'r > 230 && Math.abs(g - 140) < 25 && b < 40';
const ScaleGrey = 'r === g && g === b && r > 90 && r < 180';

test('keys and buttons pause, step, change the speed and fast mode, and the pictures show it', async () => {
  const page = await open(queryOf({ seed: '1', iNumTicks: '300' }));
  await waitForStatus(page, /^Running · speed 1×/);
  const field = await countColours(page, '#field', { green: Green, dark: Dark }, 'page-field');
  assert.ok(field.green > 200 && field.dark > 200, `mines and sweepers on the field: ${JSON.stringify(field)}`);

  await page.keyboard.press('Space');
  const paused = numbersOf(await waitForStatus(page, /^Paused · speed 1×/));
  await page.keyboard.press('ArrowRight');
  await waitForStatus(page, stepped(paused, 1, 300));
  await page.click('[data-action="step"]');
  await waitForStatus(page, stepped(paused, 2, 300));
  for (const [press, speed] of [['+', 2], ['+', 4], ['-', 2]]) {
    await page.keyboard.press(press);
    await waitForStatus(page, new RegExp(`^Paused · speed ${speed}×`));
  }
  for (const speed of [4, 8, 16, 32, 64, 64]) {
    await page.click('[data-action="faster"]');
    await waitForStatus(page, new RegExp(`^Paused · speed ${speed}×`));
  }
  await page.click('[data-action="slower"]');
  await waitForStatus(page, /^Paused · speed 32×/);

  // Typed into a field, a key is the field's.
  await page.click('[data-action="settings"]');
  await page.type('#seed', 'f ');
  await page.click('[data-action="pause"]');
  const running = await waitForStatus(page, /^Running · speed 32×/);
  assert.equal(await page.$eval('#seed', (seed) => seed.value.endsWith('f ')), true);
  await page.keyboard.press('f');
  await waitForStatus(page, /^Running · fast mode/);
  await page.waitForFunction((before) => Number(/generation (\d+)/.exec(document.getElementById('status').textContent)[1]) > before + 2,
    {}, numbersOf(running).generation);
  const graph = await countColours(page, '#field', { green: Green, red: Red, blue: Blue }, 'page-fast-mode');
  assert.ok(graph.red > 100 && graph.blue > 100, `both curves: ${JSON.stringify(graph)}`);
  assert.equal(graph.green, 0, 'fast mode draws no mine');

  await page.click('[data-action="fast"]');
  await waitForStatus(page, /^Running · speed 32×/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Record makes the GIF that minebots-headless --record makes of the same frames', async () => {
  const page = await open(queryOf(small));
  await waitForStatus(page, /^Running/);
  await page.keyboard.press('Space');
  await waitForStatus(page, /^Paused/);
  await page.click('[data-action="sameSeed"]');
  await waitForStatus(page, /^Paused · speed 1× · generation 0 · frame 0 \//);
  await page.click('[data-action="record"]');
  await waitForStatus(page, /recording, 1 frames$/);
  for (let frame = 1; frame <= 5; ++frame) {
    await page.keyboard.press('ArrowRight');
    await waitForStatus(page, new RegExp(`frame ${frame} / 100 · recording, ${frame + 1} frames$`));
  }
  await page.keyboard.press('v');
  const gif = await waitForFile(join(downloads, `minebots-${small.seed}-0.gif`), null);
  // The file may come before the status that says the recording has ended.
  await waitForStatus(page, /frame 5 \/ 100$/);
  // The first 6 frames of generation 0 are a whole generation of 5 frames.
  const expected = join(folder, 'headless.gif');
  runHeadless(['--seed', small.seed, '--set', 'iNumTicks=5', '--set', `iNumSweepers=${small.iNumSweepers}`,
    '--set', `dMutationRate=${small.dMutationRate}`, '--generations', '1', '--record', expected, '--record-generations', '0']);
  assert.ok(gif.equals(readFileSync(expected)), 'the page\'s GIF is the headless one, byte for byte');

  // WebM through the browser's encoder: lossy, so its frames and size are what count.
  await page.select('#record-format', 'webm');
  await page.click('[data-action="record"]');
  await waitForStatus(page, /recording, 1 frames$/);
  for (let frame = 6; frame <= 9; ++frame) {
    await page.keyboard.press('ArrowRight');
    await waitForStatus(page, new RegExp(`frame ${frame} / 100 · recording, ${frame - 4} frames$`));
  }
  await page.click('[data-action="record"]');
  const webm = join(folder, 'page.webm');
  writeFileSync(webm, await waitForFile(join(downloads, `minebots-${small.seed}-0.webm`), null));
  const probed = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-count_frames', '-show_entries',
    'stream=nb_read_frames,width,height', '-of', 'json', webm], { encoding: 'utf8' })).streams[0];
  assert.deepEqual([Number(probed.nb_read_frames), probed.width, probed.height], [5, 400, 400]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the inspector shows the network at work, the chosen sweeper and the fitness chart', async () => {
  const page = await open(queryOf({ seed: '2', iNumTicks: '200' }));
  await waitForStatus(page, /^Running/);
  await runGenerations(page, 3);
  await page.keyboard.press('i');
  await page.waitForFunction(() => /rank \d+ of 30 in the running generation/.test(document.getElementById('sweeper-text').textContent));
  // A click on the field chooses the sweeper nearest to it.
  const box = await (await page.$('#field')).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => /^chosen/.test(document.getElementById('sweeper-text').textContent));
  assert.equal(await page.$eval('#follow', (button) => button.getAttribute('aria-pressed')), 'false');
  const network = await countColours(page, '#network', { blue: WeightBlue, orange: WeightOrange }, 'page-network');
  assert.ok(network.blue > 100 && network.orange > 100, `weights of both signs: ${JSON.stringify(network)}`);
  const ring = await countColours(page, '#field', { ring: Ring }, 'page-ring');
  assert.ok(ring.ring > 20, `the ring around the chosen sweeper: ${ring.ring}`);
  const chart = await countColours(page, '#chart', { red: Red, blue: Blue }, 'page-chart');
  assert.ok(chart.red > 30 && chart.blue > 30, `the chart's curves: ${JSON.stringify(chart)}`);
  assert.match(await page.$eval('#chart', (chart) => chart.textContent), /^Fitness per generation.*best.*average/);
  // By the keyboard, the focus stays on the button.
  await page.focus('#follow');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /^the leader/.test(document.getElementById('sweeper-text').textContent));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'follow');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a link reproduces its run: the settings that differ and the seed, to the headless runner\'s files', async () => {
  const page = await open(queryOf(small));
  await waitForStatus(page, /^Running/);
  const link = await page.$eval('#link', (anchor) => anchor.href);
  assert.equal(link, page.url(), 'the address is the link');
  assert.deepEqual([...new URL(link).searchParams].sort(), Object.entries(small).sort());
  const { generation } = await runGenerations(page, 4);
  const statistics = await downloadText(page, 'statistics');
  const agents = await downloadText(page, 'agents');
  const args = ['--seed', small.seed, '--generations', String(generation)];
  for (const key of ['iNumTicks', 'iNumSweepers', 'dMutationRate'])
    args.push('--set', `${key}=${small[key]}`);
  const agentsFile = join(folder, 'link-agents.csv');
  assert.equal(statistics, runHeadless([...args, '--agents', agentsFile]));
  assert.equal(agents, readFileSync(agentsFile, 'utf8'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a large round integer stays an integer in the field and the link', async () => {
  const values = { seed: '1', iNumTicks: '100000', iNumSweepers: '1000' };
  const page = await open(queryOf(values));
  await waitForStatus(page, /^Running.* \/ 100000$/);
  assert.deepEqual(Object.fromEntries(new URL(page.url()).searchParams), values);
  await page.click('[data-action="settings"]');
  assert.equal(await page.$eval('[name="iNumTicks"]', (field) => field.value), '100000');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('values of a link are shown as text and never run', async () => {
  const attack = '<img src=x onerror="window.attacked=1">';
  for (const [values, message] of [
    [{ seed: '1', iNumMines: attack }, `iNumMines=${attack}: "${attack}" is not an integer by the settings file's rules`],
    [{ seed: attack }, `the seed is "${attack}"; it must be decimal digits of a number below 2^64`],
    [{ seed: '1', iNumElite: '40' }, 'List index out of bounds (-10) (iNumElite 40 × iNumCopiesElite 1 is more than iNumSweepers 30)'],
    [{ seed: '1', dBias: '7'.repeat(10000) }, `dBias="${'7'.repeat(32)}…" (10000 characters) is not a real number by the settings file's rules`],
    [{ seed: '1', [attack]: '1' }, /^unknown setting "<img src=x onerror="window.attacked=1">"/],
  ]) {
    const page = await open(queryOf(values));
    await page.waitForFunction(() => document.getElementById('error').textContent !== '');
    const shown = await page.evaluate(() => ({
      error: document.getElementById('error').textContent,
      messages: document.getElementById('settings-messages').textContent,
      images: document.querySelectorAll('img').length,
      attacked: window.attacked,
    }));
    assert.match(shown.error, message instanceof RegExp ? message : new RegExp(`^${RegExp.escape?.(message) ?? message.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`));
    assert.equal(shown.messages, shown.error);
    assert.deepEqual([shown.images, shown.attacked], [0, undefined]);
    assert.equal(await statusOf(page), 'Not started');
    await page.close();
  }
});

test('a checkpoint goes from the page to the headless runner and back, to the same files', async () => {
  const page = await open(queryOf({ ...small, seed: '5' }));
  await waitForStatus(page, /^Running/);
  const saved = await runGenerations(page, 2);
  // Part-way through a generation: a few single frames, short of the generation's end.
  const steps = Math.max(0, Math.min(3, Number(small.iNumTicks) - 1 - saved.frame));
  for (let i = 0; i < steps; ++i)
    await page.click('[data-action="step"]');
  await waitForStatus(page, new RegExp(`generation ${saved.generation} · frame ${saved.frame + steps} /`));
  const checkpoint = join(folder, 'page-checkpoint.json');
  writeFileSync(checkpoint, await downloadText(page, 'checkpoint'));

  // The page resumes the checkpoint to the rows that the headless runner writes of it...
  await (await page.$('#checkpoint-file')).uploadFile(checkpoint);
  await page.waitForFunction(() => /^resumed at generation/.test(document.getElementById('notice').textContent));
  await page.click('[data-action="pause"]');
  const resumed = await runGenerations(page, saved.generation + 4);
  const further = join(folder, 'headless-checkpoint.json');
  const agentsFile = join(folder, 'resumed-agents.csv');
  const statistics = runHeadless(['--resume', checkpoint, '--generations', String(resumed.generation - saved.generation),
    '--agents', agentsFile, '--checkpoint', further]);
  assert.equal(await downloadText(page, 'statistics'), statistics);
  assert.equal(await downloadText(page, 'agents'), readFileSync(agentsFile, 'utf8'));

  // ...and takes up the runner's checkpoint where it ended, to write it again unchanged.
  await (await page.$('#checkpoint-file')).uploadFile(further);
  await waitForStatus(page, new RegExp(`^Paused · speed 1× · generation ${resumed.generation} · frame 0 /`));
  assert.equal(await downloadText(page, 'checkpoint'), readFileSync(further, 'utf8'));

  // A file that is no checkpoint is refused in words.
  const bad = join(folder, 'bad.json');
  writeFileSync(bad, '{"format": "<b>no</b>"}');
  await (await page.$('#checkpoint-file')).uploadFile(bad);
  await page.waitForFunction(() => document.getElementById('file-messages').textContent !== '');
  assert.equal(await page.$$eval('#file-messages *', (children) => children.length), 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a champion travels in a link, plays as the headless --watch of its file, and goes out as ONNX', async () => {
  const sets = ['iNumTicks', 'iNumSweepers'].flatMap((key) => ['--set', `${key}=${small[key]}`]);
  const checkpoint = join(folder, 'champion-run.json');
  runHeadless(['--seed', '2', '--generations', '3', ...sets, '--checkpoint', checkpoint]);
  const watch = (file, seed, generations) => runHeadless(['--watch', file, '--seed', seed, '--generations', String(generations), ...sets]);

  // A resumed run's link carries its champion...
  const resumed = await open(queryOf(small));
  await waitForStatus(resumed, /^Running/);
  await (await resumed.$('#checkpoint-file')).uploadFile(checkpoint);
  await resumed.waitForFunction(() => /#net=/.test(document.getElementById('link').href));
  const link = await resumed.$eval('#link', (anchor) => anchor.href);
  assert.equal(link, resumed.url());
  assert.equal(new URL(link).searchParams.get('seed'), '2');
  await resumed.close();

  // ...which a new tab watches, round after round, as the headless runner watches the checkpoint.
  const page = await newPage(browser, 1366, 768);
  await page.goto(link, { waitUntil: 'load' });
  await waitForStatus(page, /^Running/);
  assert.equal(await page.$eval('#link', (anchor) => anchor.textContent), 'Link to watch this champion');
  const { generation } = await runGenerations(page, 3);
  assert.equal(await downloadText(page, 'statistics'), watch(checkpoint, '2', generation));

  // The champion as ONNX: the model that --export-onnx writes, with its output and metadata.
  await page.click('[data-file="onnx"]');
  const model = await waitForFile(join(downloads, 'minebots-champion.onnx'), null);
  assert.deepEqual([...model.subarray(0, 2)], [0x08, 7], 'a model of IR version 7');
  for (const name of ['inputs', 'tracks', 'MatMul', 'minebots.settings', 'minebots.state_hash'])
    assert.ok(model.includes(name), name);

  // A champion too large for a link is offered as its file.
  const large = join(folder, 'large-run.json');
  runHeadless(['--seed', '2', '--generations', '1', '--set', 'iNumTicks=5', '--set', 'iNumSweepers=4', '--set',
    'iNeuronsPerHiddenLayer=2000', '--checkpoint', large]);
  await (await page.$('#checkpoint-file')).uploadFile(large);
  await page.waitForFunction(() => document.getElementById('link').download !== '');
  assert.equal(await page.$eval('#link', (anchor) => anchor.textContent),
    'The champion is too large for a link: save its file, to watch with --watch');
  assert.equal(new URL(page.url()).hash, '');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the page that --export-page writes watches its champion from file://, as the headless --watch does', async () => {
  const sets = ['iNumTicks', 'iNumSweepers'].flatMap((key) => ['--set', `${key}=${small[key]}`]);
  const best = join(folder, 'page-best.json');
  const exported = join(folder, 'champion page.html');
  runHeadless(['--seed', '4', '--generations', '2', ...sets, '--save-best', best, '--export-page', exported]);

  const page = await newPage(browser, 1366, 768);
  await page.goto(pathToFileURL(exported).href, { waitUntil: 'load' });
  await waitForStatus(page, /^Running/);
  assert.equal(await page.$eval('#link', (anchor) => anchor.textContent), 'Link to watch this champion');
  const { generation } = await runGenerations(page, 2);
  assert.equal(await downloadText(page, 'statistics'),
    runHeadless(['--watch', best, '--seed', '4', '--generations', String(generation), ...sets]));
  // Paused out of fast mode, it shows the field: the mines and the sweepers.
  const colours = await countColours(page, '#field', { mines: Green, sweepers: Dark }, 'exported-page');
  assert.ok(colours.mines > 0 && colours.sweepers > 0, JSON.stringify(colours));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a link\'s network that cannot be watched is refused in words and starts nothing', async () => {
  const best = join(folder, 'refused-best.json');
  runHeadless(['--seed', '1', '--generations', '1', '--set', 'iNumTicks=20', '--save-best', best]);
  const network = JSON.parse(readFileSync(best, 'utf8'));
  const changed = (change) => JSON.stringify({ ...network, ...change });
  const attack = '<img src=x onerror="window.attacked=1">';
  for (const [fragment, message] of [
    [fragmentOf(changed({ weights: network.weights.slice(1) })), /^weights has 43 entries, but its settings' network has 44$/],
    [fragmentOf(changed({ weights: ['huge', ...network.weights.slice(1)] }).replace('"huge"', '1e999')), /^it holds a number beyond the range of a double, not a finite number$/],
    [`#net=${'A'.repeat(100_000)}`, /^the link's network has 100000 characters, more than the 32768 a link may carry$/],
    [`#net=${Buffer.from('no deflate here').toString('base64url')}`, /^the link's network is damaged: it does not unpack$/],
    [fragmentOf(attack), /not JSON/],
  ]) {
    const page = await open(queryOf({ seed: '1' }) + fragment);
    await page.waitForFunction(() => document.getElementById('error').textContent !== '');
    const shown = await page.evaluate(() => ({
      error: document.getElementById('error').textContent,
      images: document.querySelectorAll('img').length,
      attacked: window.attacked,
    }));
    assert.match(shown.error, message);
    assert.deepEqual([shown.images, shown.attacked], [0, undefined]);
    assert.equal(await statusOf(page), 'Not started');
    await page.close();
  }
});

test('a bad setting shows the programs\' message and leaves the run as it was', async () => {
  const page = await open(queryOf({ seed: '3' }));
  await waitForStatus(page, /^Running/);
  await page.keyboard.press('Space');
  await page.click('[data-action="settings"]');
  for (const [key, value, message] of [
    ['iNumSweepers', '0', 'iNumSweepers is 0: at least one sweeper is needed'],
    ['iNumMines', 'many', 'iNumMines=many: "many" is not an integer by the settings file\'s rules'],
    ['iNumInputs', '5', /Invalid number of inputs/],
    ['iNumSweepers', '2000000000', /iNumSweepers/],
    ['iNumMines', '0', 'Invalid floating point operation (iNumMines is 0; a sweeper steers towards the closest mine)'],
    ['iNumElite', '40', 'List index out of bounds (-10) (iNumElite 40 × iNumCopiesElite 1 is more than iNumSweepers 30)'],
    ['iFramesPerSecond', '0', 'No FPS set in timer, "Doh!" (iFramesPerSecond is 0)'],
  ]) {
    await page.$eval(`[name="${key}"]`, (field, text) => { field.value = text; }, value);
    await page.click('#settings-form button[type="submit"]');
    await page.waitForFunction(() => document.getElementById('settings-messages').textContent !== '');
    const shown = await page.$eval('#settings-messages', (list) => list.textContent);
    if (message instanceof RegExp)
      assert.match(shown, message, key);
    else
      assert.equal(shown, message, key);
    assert.match(await statusOf(page), /^Paused/, 'the run goes on');
    await page.click('#shipped');
    await page.$eval('#settings-messages', (list) => list.replaceChildren());
  }
  // A large world asks first.
  await page.$eval('[name="iNumSweepers"]', (field) => { field.value = '20000'; });
  await page.click('#settings-form button[type="submit"]');
  await page.waitForFunction(() => /Apply again to start/.test(document.getElementById('settings-messages').textContent));
  assert.equal(new URL(page.url()).searchParams.get('iNumSweepers'), null, 'nothing started yet');
  await page.click('#settings-form button[type="submit"]');
  await page.waitForFunction(() => /iNumSweepers=20000/.test(document.getElementById('link').href));
  await page.click('#shipped');
  // Good settings start again with the seed in the field.
  await page.$eval('[name="iNumTicks"]', (field) => { field.value = '0x32'; });
  await page.click('#settings-form button[type="submit"]');
  await page.waitForFunction(() => /iNumTicks=50/.test(document.getElementById('link').href));
  assert.equal(new URL(page.url()).searchParams.get('seed'), '3');
  await waitForStatus(page, /frame \d+ \/ 50$/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the page fits a laptop, a projector and a phone, panels open', async () => {
  for (const [width, height] of [[1366, 768], [1920, 1080], [390, 844]]) {
    const page = await open(queryOf({ seed: '4' }), width, height);
    await waitForStatus(page, /^Running/);
    await page.keyboard.press('i');
    await page.click('[data-action="settings"]');
    const layout = await page.evaluate(() => {
      const { right, bottom, width } = document.getElementById('field').getBoundingClientRect();
      const text = parseFloat(getComputedStyle(document.getElementById('sweeper-text')).fontSize);
      return { scroll: document.documentElement.scrollWidth, field: { right, bottom, width }, text };
    });
    // The side's text as large beside the field on a projector as on a laptop, and never below 14 px.
    assert.ok(layout.text >= 14 && (width < height || Math.abs(layout.text * 46 - layout.field.width) < 30),
      `text of ${layout.text} px beside a field of ${layout.field.width} px at ${width} x ${height}`);
    assert.ok(layout.scroll <= width, `no sideways scrolling at ${width}: ${layout.scroll}`);
    assert.ok(layout.field.right <= width && layout.field.width >= Math.min(width, height) * 0.8 - 120,
      `the field fills the screen at ${width} x ${height}: ${JSON.stringify(layout.field)}`);
    if (width > height)
      assert.ok(layout.field.bottom <= height, 'the whole field on a laptop screen');
    await page.screenshot(kept ? { path: join(kept, `page-${width}x${height}.png`), fullPage: width < height } : {});
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('after a pointer click Space still pauses; a button with keyboard focus takes Space itself', async () => {
  const page = await open(queryOf({ seed: '6', iNumTicks: '300' }));
  await waitForStatus(page, /^Running · speed 1×/);
  await page.click('[data-action="fast"]');
  await waitForStatus(page, /^Running · fast mode/);
  await page.keyboard.press('Space');
  await waitForStatus(page, /^Paused · fast mode/);
  await page.keyboard.press('Space');
  await waitForStatus(page, /^Running · fast mode/);
  await page.focus('[data-action="fast"]');
  await page.keyboard.press('Space');
  await waitForStatus(page, /^Running · speed 1×/);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.action), 'fast');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a chosen file is named with its size; one with no settings or beyond the programs\' cap changes nothing', async () => {
  const page = await open(queryOf({ seed: '7' }));
  await waitForStatus(page, /^Running/);
  await page.click('[data-action="settings"]');
  const files = {
    'good.ini': '[Settings]\niNumTicks=77\n',
    'empty.ini': '',
    'other.ini': '[Other]\niNumTicks=5\n',
  };
  // Sparse: their size, not their bytes, is what the page must refuse.
  for (const [name, text] of Object.entries({ ...files, 'big.ini': '', 'huge.json': '' }))
    writeFileSync(join(folder, name), text);
  truncateSync(join(folder, 'big.ini'), 65 * 2 ** 20);
  truncateSync(join(folder, 'huge.json'), 2 ** 30 + 2 ** 26);
  const messages = (id) => page.$eval(`#${id}`, (element) => element.textContent);
  for (const [name, message] of [
    ['good.ini', 'Read good.ini (24 bytes); Apply starts the run with these settings.'],
    ['empty.ini', 'empty.ini (0 bytes) holds no settings; nothing changed'],
    ['other.ini', 'other.ini (20 bytes) holds no settings; nothing changed'],
    ['big.ini', 'cannot read big.ini (65.0 MiB): larger than the 64 MiB such a file may have'],
  ]) {
    await page.$eval('#settings-messages', (list) => list.replaceChildren());
    await (await page.$('#settings-file')).uploadFile(join(folder, name));
    await page.waitForFunction(() => document.getElementById('settings-messages').textContent !== '');
    assert.equal(await messages('settings-messages'), message);
    assert.equal(await page.$eval('[name="iNumTicks"]', (field) => field.value), '77', name);
  }
  await (await page.$('#checkpoint-file')).uploadFile(join(folder, 'huge.json'));
  await page.waitForFunction(() => document.getElementById('file-messages').textContent !== '');
  assert.equal(await messages('file-messages'), 'cannot read huge.json (1088.0 MiB): larger than the 1024 MiB such a file may have');
  assert.match(await statusOf(page), /^Running/);
  for (const name of [...Object.keys(files), 'big.ini', 'huge.json'])
    rmSync(join(folder, name));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('what a student reads: the graph\'s scale and rounded average, labels, keys and one count of generations', async () => {
  const page = await open(queryOf({ ...small, seed: '8' }));
  await waitForStatus(page, /^Running/);
  await page.keyboard.press('i');
  await page.waitForFunction(() => /rank \d+ of 7 in the running generation/.test(document.getElementById('sweeper-text').textContent));
  assert.equal(await page.$eval('#chart-note', (note) => note.hidden), false, 'the empty chart says what will appear');
  assert.equal(await page.$eval('#network-key', (key) => key.textContent.includes('a negative weight')), true);
  const { generation } = await runGenerations(page, 12);
  await page.waitForFunction(() => document.getElementById('chart-note').hidden);
  // The status counts completed generations, as the field's counter and the CSV's rows do.
  assert.equal((await downloadText(page, 'statistics')).trim().split('\n').length, generation + 1);
  await page.keyboard.press('f');
  await waitForStatus(page, /^Paused · fast mode/);
  // Fitness values up the left edge below the graph's texts, generations along the bottom.
  const left = await countColours(page, '#field', { grey: ScaleGrey }, 'page-scale-left', { x: 0, y: 0.2, width: 0.06, height: 0.7 });
  const bottom = await countColours(page, '#field', { grey: ScaleGrey }, 'page-scale-bottom', { x: 0.3, y: 0.94, width: 0.7, height: 0.06 });
  assert.ok(left.grey > 20 && bottom.grey > 20, `the scale: ${JSON.stringify({ left, bottom })}`);
  assert.equal(await page.evaluate(async () => (await import('./field_view.js')).forTheEye('Average Fitness:     29.2666666666667')),
    'Average Fitness:     29.27');
  const labels = await page.$$eval('#settings-fields label', (all) => all.map((label) => label.textContent));
  assert.equal(labels.length, 19);
  assert.ok(labels.includes('largest change of a mutation dMaxPerturbation'), labels.join(' | '));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('axe-core finds no serious fault on a laptop or a phone, with the panels open or closed', async () => {
  for (const [width, height] of [[1366, 768], [390, 844]]) {
    const page = await open(queryOf({ seed: '4' }), width, height);
    await waitForStatus(page, /^Running/);
    await page.keyboard.press('Space');
    for (const panels of [[], ['settings', 'inspector'], ['help']]) {
      for (const panel of panels)
        await page.click(`[data-action="${panel}"]`);
      if (panels.includes('settings')) {
        // With a message of the programs on show.
        await page.$eval('[name="iNumMines"]', (field) => { field.value = 'many'; });
        await page.click('#settings-form button[type="submit"]');
        await page.waitForFunction(() => document.getElementById('settings-messages').textContent !== '');
      }
      assert.deepEqual(await accessibilityFaults(page), [], `${width} x ${height}, open: ${panels.join(', ') || 'none'}`);
      for (const panel of panels)
        await page.click(`[data-action="${panel}"]`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('Escape closes the help, Ctrl+S saves from a field, and Apply and Copy link say what they did', async () => {
  const page = await open(queryOf({ ...small, seed: '10' }));
  await waitForStatus(page, /^Running/);
  await page.keyboard.press('h');
  await page.waitForFunction(() => !document.getElementById('help').hidden);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.getElementById('help').hidden);
  await page.keyboard.press('Space');
  await page.click('[data-action="settings"]');
  await page.click('#settings-form button[type="submit"]');
  await page.waitForFunction(() => /starts paused/.test(document.getElementById('notice').textContent));
  await page.focus('#seed');
  await page.keyboard.down('Control');
  await page.keyboard.press('s');
  await page.keyboard.up('Control');
  const checkpoint = join(folder, 'escape-checkpoint.json');
  writeFileSync(checkpoint, await waitForFile(join(downloads, 'minebots-checkpoint.json')));
  await (await page.$('#checkpoint-file')).uploadFile(checkpoint);
  await page.waitForFunction(() => /^resumed at generation/.test(document.getElementById('notice').textContent));
  await page.click('#copy-link');
  await page.waitForFunction(() => /has no link/.test(document.getElementById('notice').textContent));
  assert.deepEqual(page.errors, []);
  await page.close();
});
