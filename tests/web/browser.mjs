// Debian's chromium through puppeteer-core, on a static server of the site, with a profile of its own.
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

export async function openBrowser(site, folder) {
  const server = await serve(site);
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: join(folder, 'profile'),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
  return {
    browser,
    url: server.url,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// A new page that records every error the page or its worker reports.
export async function newPage(browser, width, height) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => message.type() === 'error' && page.errors.push(message.text()));
  await page.setViewport({ width, height });
  return page;
}

// A test file's browser: a folder of its own, and its downloads into the folder's downloads/.
export async function openTestBrowser(site, name) {
  const folder = mkdtempSync(join(tmpdir(), `minebots-${name}-`));
  const downloads = join(folder, 'downloads');
  const { browser, url, close } = await openBrowser(site, folder);
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  return {
    folder, downloads, browser, url,
    async close() {
      await close();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// A download's text, or with encoding null its bytes, once it is there; removed then.
export async function waitForFile(path, encoding = 'utf8') {
  while (!existsSync(path))
    await new Promise((done) => setTimeout(done, 20));
  // Chromium writes the download beside it and renames it when whole.
  const content = readFileSync(path, encoding);
  rmSync(path);
  return content;
}

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The serious and critical findings of axe-core on the page as it is now, as "rule: element".
export async function accessibilityFaults(page) {
  if (!(await page.evaluate(() => 'axe' in window)))
    await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
    return violations.filter((violation) => ['serious', 'critical'].includes(violation.impact))
      .flatMap((violation) => violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')}`));
  });
}
