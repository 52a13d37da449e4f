// The page in Debian's chromium at many sweepers: milliseconds from a click on the paused field to the
// inspector naming the sweeper nearest to it, the median of a few clicks.
// node bench/web/click_bench.mjs [SITE]   (default build-web/site; puppeteer-core from tests/web)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { newPage, openBrowser } from '../../tests/web/browser.mjs';

const site = resolve(process.argv[2] ?? 'build-web/site');
const folder = mkdtempSync(join(tmpdir(), 'minebots-click-'));
const { browser, url, close } = await openBrowser(site, folder);
for (const sweepers of [10000, 100000]) {
  const page = await newPage(browser, 1366, 768);
  await page.goto(`${url}?seed=1&iNumSweepers=${sweepers}`, { waitUntil: 'load' });
  await page.waitForFunction(() => /^Running/.test(document.getElementById('status').textContent), { timeout: 120000 });
  await page.keyboard.press('Space');
  await page.keyboard.press('i');
  await page.waitForFunction(() => /^Paused/.test(document.getElementById('status').textContent), { timeout: 120000 });
  await page.waitForFunction(() => /rank/.test(document.getElementById('sweeper-text').textContent), { timeout: 120000 });
  const times = [];
  for (const [x, y] of [[0.2, 0.3], [0.7, 0.6], [0.4, 0.8], [0.9, 0.1], [0.5, 0.5]]) {
    times.push(await page.evaluate((x, y) => new Promise((done) => {
      const field = document.getElementById('field');
      const text = document.getElementById('sweeper-text');
      const box = field.getBoundingClientRect();
      const before = document.getElementById('inspector-title').textContent;
      const start = performance.now();
      new MutationObserver((_, observer) => {
        if (/^chosen/.test(text.textContent) && document.getElementById('inspector-title').textContent !== before) {
          observer.disconnect();
          done(performance.now() - start);
        }
      }).observe(text, { childList: true, characterData: true, subtree: true });
      field.dispatchEvent(new MouseEvent('click', { clientX: box.left + x * box.width, clientY: box.top + y * box.height, bubbles: true }));
    }), x, y));
  }
  times.sort((a, b) => a - b);
  console.log(`ClickToInspector/${sweepers}: ${times[2].toFixed(0)} ms (median of ${times.length})`);
  await page.close();
}
await close();
rmSync(folder, { recursive: true, force: true });
