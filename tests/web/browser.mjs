// Debian's chromium through puppeteer-core, on a static server of the site, with a profile of its own.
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
