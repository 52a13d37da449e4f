// page-pictures.mjs SITE OUT: the page's screenshots of the guides, taken in Debian's chromium at
// 1366 x 768. Run by scripts/draw-pictures, with the browser tests' packages (tests/web) installed.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { newPage, openBrowser } from '../tests/web/browser.mjs';

const [site, out] = process.argv.slice(2).map((path) => resolve(path));
const folder = mkdtempSync(join(tmpdir(), 'minebots-pictures-'));
const { browser, url, close } = await openBrowser(site, folder);

async function open(query) {
  const page = await newPage(browser, 1366, 768);
  // What the status counts of a kind, 'generation' or 'frame', for the waits below.
  await page.evaluateOnNewDocument(() => {
    window.counted = (kind) => Number(new RegExp(`${kind} (\\d+)`).exec(document.getElementById('status').textContent)?.[1]);
  });
  await page.goto(url + query, { waitUntil: 'load' });
  await page.waitForFunction(() => /^Running/.test(document.getElementById('status').textContent));
  return page;
}

function waitForGeneration(page, least) {
  return page.waitForFunction((at) => window.counted('generation') >= at, {}, least);
}

// Until this many more frames have been shown, or the generation has ended: long enough for trails.
async function waitForFrames(page, count) {
  const [generation, frame] = await page.evaluate(() => [window.counted('generation'), window.counted('frame')]);
  await page.waitForFunction((g, f, n) => window.counted('generation') > g || window.counted('frame') >= f + n,
    {}, generation, frame, count);
}

// Fast mode until the run has completed this many generations, then back to the field.
async function runGenerations(page, count) {
  await page.click('[data-action="fast"]');
  await waitForGeneration(page, count);
  await page.click('[data-action="fast"]');
}

async function shoot(page, name) {
  await page.screenshot({ path: join(out, `${name}.png`) });
  if (page.errors.length)
    throw new Error(`${name}: ${page.errors.join('; ')}`);
  await page.close();
}

try {
  // Trails and the legend on the field of generation 40.
  let page = await open('?seed=1');
  await runGenerations(page, 40);
  await page.click('[data-action="trails"]');
  await page.click('[data-action="legend"]');
  await waitForFrames(page, 120);
  await shoot(page, 'web-field');

  page = await open('?seed=1');
  await page.click('[data-action="fast"]');
  await waitForGeneration(page, 80);
  await shoot(page, 'web-fast-mode');

  page = await open('?seed=1');
  await runGenerations(page, 30);
  await page.click('[data-action="inspector"]');
  await page.waitForFunction(() => /rank \d+ of 30 in the running generation/.test(document.getElementById('sweeper-text').textContent));
  await waitForFrames(page, 30);
  await shoot(page, 'web-inspector');

  // Settings that cannot make a world are refused, and the run goes on.
  page = await open('?seed=1');
  await page.click('[data-action="settings"]');
  for (const [key, value] of [['iNumMines', '60'], ['iNumSweepers', '0'], ['dMutationRate', '0.2']]) {
    const field = `#settings-fields input[name="${key}"]`;
    await page.click(field, { clickCount: 3 });
    await page.type(field, value);
  }
  await page.click('#settings-form button[type="submit"]');
  await page.waitForFunction(() => document.getElementById('settings-messages').textContent !== '');
  await shoot(page, 'web-settings');
} finally {
  await close();
  rmSync(folder, { recursive: true, force: true });
}
