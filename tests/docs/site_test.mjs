// The guides' site as a reader meets it, in Debian's chromium: every page loads all it needs from the
// site itself (a request off the site is blocked and fails the test), without an error, and the
// search finds a guide. Run by scripts/test with MINEBOTS_SITE set to the site that scripts/build-web built.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { newPage, openBrowser } from '../web/browser.mjs';

const site = resolve(process.env.MINEBOTS_SITE);
const guides = join(site, 'docs');

let folder;
let browser;
let url;
let close;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'minebots-docs-'));
  ({ browser, url, close } = await openBrowser(site, folder));
});
after(async () => {
  await close();
  rmSync(folder, { recursive: true, force: true });
});

// A page whose requests off the site are refused, and recorded with those the site could not answer.
async function openGuarded() {
  const page = await newPage(browser, 1280, 800);
  page.refused = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const address = request.url();
    if (address.startsWith(url) || address.startsWith('data:') || address.startsWith('blob:')) {
      request.continue();
    } else {
      page.refused.push(address);
      request.abort('blockedbyclient');
    }
  });
  page.on('response', (response) => response.status() >= 400 && page.refused.push(`${response.status()} ${response.url()}`));
  return page;
}

const pagesOf = (dir) => readdirSync(dir, { recursive: true }).filter((name) => name.endsWith('.html')).sort();

test('every page of the guides loads from the site alone, without an error', async () => {
  const pages = pagesOf(guides).filter((name) => name !== '404.html');
  assert.ok(pages.includes('index.html') && pages.includes(join('docs', 'cpp-reference.html')), pages.join(' '));
  await Promise.all(pages.map(async (name) => {
    const page = await openGuarded();
    await page.goto(`${url}docs/${name}`, { waitUntil: 'networkidle0' });
    assert.deepEqual(page.refused, [], `${name} asked for what the site does not hold`);
    assert.deepEqual(page.errors, [], `${name} reported errors`);
    assert.notEqual(await page.$eval('article', (article) => article.textContent.trim()), '', `${name} is empty`);
    await page.close();
  }));
});

test('the search finds the guide of a word', async () => {
  const page = await openGuarded();
  await page.goto(`${url}docs/index.html`, { waitUntil: 'networkidle0' });
  await page.focus('input.md-search__input');
  await page.keyboard.type('checkpoint');
  await page.waitForSelector('.md-search-result__item a');
  const found = await page.$$eval('.md-search-result__item a', (links) => links.map((link) => link.href));
  assert.ok(found.some((href) => href.includes('headless.html')), found.join(' '));
  assert.deepEqual(page.refused, []);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the references hold every header and the Python package', async () => {
  const page = await openGuarded();
  await page.goto(`${url}docs/docs/cpp-reference.html`, { waitUntil: 'networkidle0' });
  const headings = await page.$$eval('article h2', (all) => all.map((heading) => heading.textContent.replace('¶', '').trim()));
  for (const header of ['batch.h', 'canvas.h', 'errors.h', 'settings.h', 'world.h'])
    assert.ok(headings.includes(header), `${header} in ${headings.join(' ')}`);
  await page.goto(`${url}docs/docs/python-reference.html`, { waitUntil: 'networkidle0' });
  const text = await page.$eval('article', (article) => article.textContent);
  for (const name of ['batch', 'SettingsError', 'FileError'])
    assert.match(text, new RegExp(`\\b${name}\\b`));
  assert.deepEqual(page.refused, []);
  await page.close();
});
