// The site against the headless runner: run() writes the same statistics and agents files under
// Node and in Debian's chromium, with simd128's lanes as one sweeper at a time.
// Run by scripts/test: node --test tests/web/ with MINEBOTS_HEADLESS and MINEBOTS_SITE set.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { newPage, openBrowser } from './browser.mjs';

const headless = process.env.MINEBOTS_HEADLESS;
const site = resolve(process.env.MINEBOTS_SITE);
const generations = 5;

// Unusual settings: a small population with two hidden layers, a doubled odd elite, short
// generations, a hexadecimal value, an indented key, comments, and a key that is no setting.
const unusual = `; a comment
[Settings]
iNumInputs=4
iNumHidden=2
iNeuronsPerHiddenLayer=3
iNumOutputs=2
dActivationResponse=0.5
dBias=-1
dMaxTurnRate=0.2 ; radians
iNumMines=0x0B
  iNumSweepers=7
iNumTicks=300
dMineScale=3
dCrossoverRate=0.9
dMutationRate=0.3
dMaxPerturbation=0.5
iNumElite=3
iNumCopiesElite=2
iNumFish=1
`;

const cases = [
  { seed: '1' },
  { seed: '2' },
  { seed: '3', settings: unusual },
];

let folder;

// What minebots-headless --csv --agents writes for a case.
function expected({ seed, settings }) {
  const agents = join(folder, `agents-${seed}.csv`);
  const args = ['--seed', seed, '--generations', String(generations), '--agents', agents];
  if (settings !== undefined) {
    const params = join(folder, `params-${seed}.ini`);
    writeFileSync(params, settings);
    args.push('--params', params);
  }
  const csv = execFileSync(headless, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return { csv, agentsCsv: readFileSync(agents, 'utf8') };
}

let wanted;
before(() => {
  folder = mkdtempSync(join(tmpdir(), 'minebots-web-'));
  wanted = cases.map(expected);
});
after(() => rmSync(folder, { recursive: true, force: true }));

test('under Node, run() writes what the headless runner writes', async () => {
  const { run } = await import(pathToFileURL(join(site, 'minebots.js')));
  for (const [i, { seed, settings }] of cases.entries()) {
    const got = await run({ settings, seed, generations });
    assert.equal(got.csv, wanted[i].csv, `statistics of seed ${seed}`);
    assert.equal(got.agentsCsv, wanted[i].agentsCsv, `agents of seed ${seed}`);
  }
  assert.deepEqual((await run({ settings: unusual, seed: '3', generations: 0 })).warnings,
    ['line 19: "iNumFish" is not a setting; did you mean iNumMines?']);
});

test('under Node, the simd128 kernel steps the sweepers and writes what one sweeper at a time writes', async () => {
  const { run } = await import(pathToFileURL(join(site, 'minebots.js')));
  for (const { seed, settings } of cases) {
    const lanes = await run({ settings, seed, generations });
    const oneByOne = await run({ settings, seed, generations, kernel: 'scalar' });
    assert.deepEqual([lanes.kernel, oneByOne.kernel], ['simd128', 'scalar'], `seed ${seed}`);
    assert.equal(lanes.csv, oneByOne.csv, `statistics of seed ${seed}`);
    assert.equal(lanes.agentsCsv, oneByOne.agentsCsv, `agents of seed ${seed}`);
  }
});

test('under Node, bad settings and seeds reject with the programs\' text', async () => {
  const { run } = await import(pathToFileURL(join(site, 'minebots.js')));
  await assert.rejects(run({ settings: '[Settings]\niNumSweepers=0\n', seed: '1', generations: 1 }),
    { message: 'iNumSweepers is 0: at least one sweeper is needed' });
  for (const seed of ['-1', '18446744073709551616', '0x10', ''])
    await assert.rejects(run({ seed, generations: 1 }), /the seed is/, seed);
  await assert.rejects(run({ generations: 1 }), /seed is required/);
  await assert.rejects(run({ seed: '1', generations: 1, kernel: 'avx' }),
    { message: 'No frame kernel is named "avx"; there are scalar, simd128' });
  await assert.rejects(run({ seed: '1', generations: 1, kernel: 2 }), /kernel must be the name/);
});

test('in chromium, run() steps in simd128 lanes and writes what the headless runner writes', async (t) => {
  const { browser, url, close } = await openBrowser(site, folder);
  t.after(close);
  const page = await newPage(browser, 800, 600);
  await page.goto(url, { waitUntil: 'load' });

  const got = await page.evaluate(async (all, count) => {
    const { run } = await import('./minebots.js');
    const results = [];
    for (const { seed, settings } of all)
      results.push(await run({ settings, seed, generations: count }));
    return results.map(({ csv, agentsCsv, kernel }) => ({ csv, agentsCsv, kernel }));
  }, cases, generations);
  for (const [i, { seed }] of cases.entries()) {
    assert.equal(got[i].kernel, 'simd128', `kernel of seed ${seed}`);
    assert.equal(got[i].csv, wanted[i].csv, `statistics of seed ${seed}`);
    assert.equal(got[i].agentsCsv, wanted[i].agentsCsv, `agents of seed ${seed}`);
  }

  assert.deepEqual(page.errors, []);
});
