// A class in Debian's chromium: the teacher's challenge and its QR code, a student's run and claim,
// and the board that replays thirty students' claims, refuses the bad ones with their reason, and
// comes out the same in any order. Run by scripts/test with MINEBOTS_SITE set.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { accessibilityFaults, newPage, openTestBrowser, waitForFile } from './browser.mjs';

const site = resolve(process.env.MINEBOTS_SITE);
// Short generations, so that thirty claims of sixty generations replay in seconds.
const challenge = { title: 'Mutate well', settings: { iNumTicks: '300' }, bounds: { dMutationRate: [0.02, 0.3] }, seeds: ['1', '2', '3'], budget: 60 };
const Students = 30;
const Rates = ['0.05', '0.1', '0.2'];

let folder;
let downloads;
let browser;
let url;
let close;
const engine = await (await import(pathToFileURL(join(site, 'minebots.js')).href)).loadEngine();

before(async () => {
  ({ folder, downloads, browser, url, close } = await openTestBrowser(site, 'class'));
});
after(() => close());


const pack = (value) => deflateRawSync(JSON.stringify(value)).toString('base64url');
const packed = pack(challenge);

async function open(path) {
  const page = await newPage(browser, 1366, 900);
  await page.goto(url + path, { waitUntil: 'load' });
  return page;
}

const text = (page, selector) => page.$eval(selector, (element) => element.textContent);

// The claim of a student's run, as the student's page makes it: the replay of the same run.
function claimOf({ name, changes, seed, generation }) {
  const replay = engine.replayRun({ ...challenge.settings, ...changes }, seed, generation);
  return { format: 'minebots-claim', version: 1, challenge: packed, name, changes, seed, generation, score: replay.score,
    champion: JSON.parse(replay.network).weights };
}

const students = Array.from({ length: Students }, (_, i) => claimOf({
  name: `student ${i}`, changes: i % 4 === 0 ? {} : { dMutationRate: Rates[i % 3] }, seed: challenge.seeds[Math.floor(i / 3) % 3], generation: 60,
}));

// Claims that the board refuses, as file names with their text, and the reason it gives.
function refused() {
  const [first] = students;
  const weights = [...first.champion];
  weights[3] += 1e-12;
  const markup = '<img src=x onerror="window.ran=1">';
  const script = '<script>window.ran=1</script>';
  return [
    ['score.json', JSON.stringify({ ...first, score: first.score + 1 }), `the score claimed is ${first.score + 1}; the replay gives ${first.score}`],
    ['weight.json', JSON.stringify({ ...first, champion: weights }), `weight 3 of the champion is ${weights[3]}; the replay's is ${first.champion[3]}`],
    ['bounds.json', JSON.stringify({ ...first, changes: { dMutationRate: '0.5' } }), 'dMutationRate is 0.5, outside its bounds 0.02 to 0.3'],
    ['fixed.json', JSON.stringify({ ...first, changes: { iNumTicks: '100' } }), 'iNumTicks is changed, which the challenge keeps as it is'],
    ['seed.json', JSON.stringify({ ...first, seed: '4' }), 'seed 4 is not one of the challenge\'s seeds (1, 2, 3)'],
    ['budget.json', JSON.stringify({ ...first, generation: 61 }), 'generation 61 is past the budget of 60 generations'],
    ['other.json', JSON.stringify({ ...first, challenge: pack({ ...challenge, budget: 100 }) }), 'a claim of another challenge'],
    ['broken.json', '{"format": "minebots-claim", ', 'not a claim: the file is not JSON'],
    ['binary.json', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0xff, 0xfe, 0x00, 0x01]), 'not a claim: the file is not UTF-8 text'],
    ['huge.json', 'x'.repeat(100 * 1024), '102400 bytes, more than the 65536 a claim file may have'],
    ['markup.json', JSON.stringify({ ...first, name: markup, changes: { [script]: script } }), `${script} is changed, which the challenge keeps as it is`],
    ['markup-seed.json', JSON.stringify({ ...first, name: script, seed: markup }), 'the seed must be decimal digits'],
  ];
}

// The board's text once every claim is judged.
async function boardOf(files, links = []) {
  const page = await open(`class.html#challenge=${packed}`);
  await page.waitForFunction(() => !document.getElementById('board').hidden);
  const input = await page.$('#claim-files');
  await input.uploadFile(...files);
  if (links.length > 0) {
    await page.$eval('#claim-links', (area, text) => { area.value = text; }, links.join('\n'));
    await page.click('#add-links');
  }
  const total = files.length + links.length;
  await page.waitForFunction((count) => {
    const [, accepted, rejected] = /^(\d+) accepted, (\d+) rejected$/.exec(document.getElementById('board-status').textContent) ?? [];
    return Number(accepted) + Number(rejected) === count;
  }, { timeout: 120000 }, total);
  const board = await page.evaluate(() => ({
    status: document.getElementById('board-status').textContent,
    ranking: [...document.querySelectorAll('#ranking tbody tr')].map((row) => [...row.cells].map((cell) => cell.textContent)),
    groups: document.getElementById('groups').innerText,
    rejected: [...document.querySelectorAll('#rejected li')].map((item) => item.textContent),
    curves: document.querySelectorAll('#curves .u-series').length,
    ran: 'ran' in window,
    images: document.querySelectorAll('img, script:not([src])').length,
  }));
  assert.deepEqual(page.errors, []);
  await page.close();
  return board;
}

test('the teacher makes a challenge: a short link with its QR code, and a longer one refused with its length', async () => {
  const page = await open('class.html');
  await page.type('#challenge-title', 'Mutate well');
  await page.$eval('#challenge-settings', (area) => { area.value = 'iNumTicks=300'; });
  await page.$eval('#challenge-bounds', (area) => { area.value = 'dMutationRate 0.02 0.3'; });
  await page.$eval('#challenge-seeds', (field) => { field.value = '1 2 3'; });
  await page.click('#challenge-form button[type="submit"]');
  await page.waitForFunction(() => !document.getElementById('challenge-made').hidden);
  const link = await page.$eval('#challenge-link', (anchor) => anchor.href);
  const [address, fragment] = link.split('#challenge=');
  assert.equal(address, `${url}index.html`);
  assert.deepEqual(JSON.parse(inflateRawSync(Buffer.from(fragment, 'base64url'))), challenge);
  assert.ok(link.length <= 500);
  assert.equal(await text(page, '#challenge-length'), `${link.length} characters`);
  // A QR code of the link's version at level M: 4 modules of border on each side.
  const qr = await page.$eval('#qr', (canvas) => {
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let dark = 0;
    for (let i = 0; i < data.length; i += 4)
      dark += data[i] === 0 ? 1 : 0;
    return { size: canvas.width, dark, corner: data[0] };
  });
  assert.equal((qr.size - 8 - 17) % 4, 0, `a QR code's size: ${qr.size}`);
  assert.ok(qr.dark > qr.size * qr.size / 5 && qr.corner === 255, JSON.stringify(qr));
  assert.equal(await text(page, '#board-title'), 'The board: Mutate well');
  assert.deepEqual(await accessibilityFaults(page), []);

  // Twenty seeds of twenty digits and four more settings to change deflate to more than a QR code holds.
  const seeds = Array.from({ length: 20 }, (_, i) => String(18446744073709551615n - BigInt(i) ** 9n * 7919n));
  await page.$eval('#challenge-seeds', (field, list) => { field.value = list; }, seeds.join(' '));
  await page.$eval('#challenge-bounds', (area) => {
    area.value = 'dMutationRate 0.0123 0.3141\ndMaxPerturbation 0.0271 0.8182\ndCrossoverRate 0.1618 0.9876\niNumElite 1 9\ndMaxTurnRate 0.0577 0.6931';
  });
  await page.click('#challenge-form button[type="submit"]');
  await page.waitForFunction(() => document.getElementById('challenge-problem').textContent !== '');
  assert.match(await text(page, '#challenge-problem'), /^the challenge's link has (\d{3,}) characters, more than the 500 /);
  assert.equal(await page.$eval('#challenge-made', (made) => made.hidden), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a student runs the challenge within its rules and claims, and the board accepts the claim', async () => {
  const page = await open(`index.html#challenge=${packed}`);
  await page.waitForFunction(() => /generation/.test(document.getElementById('status').textContent));
  assert.equal(await text(page, '#challenge-title'), 'Mutate well');
  await page.click('[data-action="settings"]');
  await page.$eval('[name="dMutationRate"]', (field) => { field.value = '0.5'; });
  await page.click('#settings-form button[type="submit"]');
  await page.waitForFunction(() => /rules/.test(document.getElementById('settings-messages').textContent));
  assert.equal(await text(page, '#settings-messages'), 'The challenge\'s rules: dMutationRate is 0.5, outside its bounds 0.02 to 0.3');
  await page.$eval('[name="dMutationRate"]', (field) => { field.value = '0.2'; });
  await page.$eval('#seed', (field) => { field.value = '2'; });
  await page.click('#settings-form button[type="submit"]');
  await page.type('#student-name', 'Ada');
  await page.click('[data-action="fast"]');
  // The run stops by itself at the budget.
  await page.waitForFunction(() => /^Paused · fast mode · generation 60 · frame 0 /.test(document.getElementById('status').textContent),
    { timeout: 60000 });
  await page.click('#claim');
  const claim = JSON.parse(await waitForFile(join(downloads, 'minebots-claim.json')));
  assert.deepEqual(claim, claimOf({ name: 'Ada', changes: { dMutationRate: '0.2' }, seed: '2', generation: 60 }));
  await page.waitForFunction(() => !document.getElementById('claim-link').hidden);
  const link = await page.$eval('#claim-link', (anchor) => anchor.href);
  assert.ok(link.startsWith(`${url}class.html#claim=`));
  assert.deepEqual(await accessibilityFaults(page), []);
  assert.deepEqual(page.errors, []);
  await page.close();

  const board = await open(link.slice(url.length));
  await board.waitForFunction(() => document.getElementById('board-status').textContent === '1 accepted, 0 rejected');
  assert.deepEqual(await board.$eval('#ranking tbody tr', (row) => [...row.cells].map((cell) => cell.textContent)),
    ['1', 'Ada', String(claim.score), '60', '2', 'dMutationRate=0.2']);
  await board.close();
});

test('thirty claims are replayed and ranked, the bad ones refused with their reason, the same in any order', async () => {
  const claims = join(folder, 'claims');
  mkdirSync(claims);
  const files = students.map((claim, i) => {
    const path = join(claims, `claim-${i}.json`);
    writeFileSync(path, JSON.stringify(claim));
    return path;
  });
  const bad = refused();
  for (const [name, content] of bad)
    writeFileSync(join(claims, name), content);
  const badFiles = bad.map(([name]) => join(claims, name));
  const links = [`${url}class.html#claim=${pack(students[1])}`, `${url}class.html#claim=${'A'.repeat(40000)}`, `${url}class.html#claim=$$$`, `${url}class.html#claim=AAAAA`];

  const board = await boardOf([...files, ...badFiles], links);
  assert.equal(board.status, `${Students + 1} accepted, ${bad.length + 3} rejected`);
  const expected = [...students, students[1]].sort((a, b) => b.score - a.score);
  assert.deepEqual(board.ranking.map((row) => Number(row[2])), expected.map((claim) => claim.score));
  assert.deepEqual(board.ranking.map((row) => row[0]), expected.map((_, i) => String(i + 1)));
  assert.equal(board.curves, expected.length + 1);
  // A claim that is read is named by its student, one that is not by its file.
  for (const [name, , reason] of bad)
    assert.ok(board.rejected.some((line) => line.endsWith(reason) && (line.startsWith(`${name}: `) || !/broken|binary|huge/.test(name))),
      `${name}: ${reason} in ${board.rejected.join('\n')}`);
  assert.ok(board.rejected.some((line) => line.includes('the claim link has 40000 characters, more than the 32768')));
  assert.equal(board.rejected.filter((line) => line.endsWith('the claim link is not base64url text')).length, 2);
  // Markup is text: it shows as written and runs nothing.
  assert.ok(board.rejected.some((line) => line.startsWith('<img src=x onerror')));
  assert.equal(board.ran, false);
  assert.equal(board.images, 0);

  // Every rate's group: the shipped rate's claims (every fourth) and the others'.
  const groups = new Map();
  for (const claim of expected) {
    const rate = String(Number(claim.changes.dMutationRate ?? '0.1'));
    groups.set(rate, [...(groups.get(rate) ?? []), claim.score]);
  }
  const ranked = engine.rankGroups([...groups.values()]);
  const lines = board.groups.split('\n').filter((line) => /^\d/.test(line));
  assert.deepEqual(lines.map((line) => line.split('\t')[0]), ranked.map((rank) => [...groups.keys()][rank.group]));
  assert.ok(ranked.slice(1).every((rank, i) => lines[i + 1].split('\t')[5] === Number(rank.p.toPrecision(4)).toString()), board.groups);

  const reversed = await boardOf([...badFiles, ...files].reverse(), [...links].reverse());
  assert.deepEqual(reversed, board);
});

test('a group of one claim is listed without a test', async () => {
  const claims = join(folder, 'few');
  mkdirSync(claims);
  const few = [students[0], students[4], claimOf({ name: 'Bea', changes: { dMutationRate: '0.3' }, seed: '1', generation: 20 })];
  const files = few.map((claim, i) => {
    const path = join(claims, `claim-${i}.json`);
    writeFileSync(path, JSON.stringify(claim));
    return path;
  });
  const board = await boardOf(files);
  assert.equal(board.status, '3 accepted, 0 rejected');
  assert.match(board.groups, /^0\.1\t2\t/m);
  assert.match(board.groups, /^0\.3\t1\t[^\n]*one claim: no test$/m);
});

test('from file://, the board in one file replays claims, and its challenge opens the student\'s page in one file', async () => {
  const claims = join(folder, 'offline');
  mkdirSync(claims);
  const files = students.slice(0, 2).map((claim, i) => {
    const path = join(claims, `claim-${i}.json`);
    writeFileSync(path, JSON.stringify(claim));
    return path;
  });
  const board = await newPage(browser, 1366, 900);
  await board.goto(`${pathToFileURL(join(site, 'minebots-class.html')).href}#challenge=${packed}`, { waitUntil: 'load' });
  await board.waitForFunction(() => !document.getElementById('board').hidden);
  await (await board.$('#claim-files')).uploadFile(...files);
  await board.waitForFunction(() => document.getElementById('board-status').textContent === '2 accepted, 0 rejected');
  const link = await board.$eval('#challenge-link', (anchor) => anchor.href);
  assert.ok(link.startsWith(pathToFileURL(join(site, 'minebots-page.html')).href), link);
  assert.deepEqual(board.errors, []);
  await board.close();

  const page = await newPage(browser, 1366, 900);
  await page.goto(link, { waitUntil: 'load' });
  await page.click('[data-action="fast"]');
  await page.waitForFunction(() => /generation [1-9]/.test(document.getElementById('status').textContent));
  assert.equal(await text(page, '#challenge-title'), 'Mutate well');
  assert.deepEqual(page.errors, []);
  await page.close();
});
