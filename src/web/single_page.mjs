// Makes the page to pass on, SITE/minebots-page.html: the site's page in one file that opens from
// file:// without flags, and the class's board as SITE/minebots-class.html. Its scripts are bundled by esbuild (from NPM/node_modules): the page as an
// inline module, the worker as a classic script that the page starts from a Blob URL, since a
// browser starts no module worker from one on file://. minebots-headless --export-page fills in its
// champion. Usage: node single_page.mjs SITE NPM
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const [site, npm] = process.argv.slice(2).map((folder) => resolve(folder));
const esbuild = createRequire(join(npm, 'package.json'))('esbuild');

function bundle(entry, format) {
  const { outputFiles } = esbuild.buildSync({
    entryPoints: [join(site, entry)], bundle: true, format, minify: true, write: false, logLevel: 'error',
    // The engine asks import.meta for its folder, which a single file with its WebAssembly inside never needs.
    logOverride: { 'empty-import-meta': 'silent' },
  });
  const text = outputFiles[0].text;
  // The HTML parser would end or bend a script at these; esbuild writes them escaped in its strings.
  if (/<\/script|<!--/i.test(text))
    throw new Error(`${entry}: its bundle cannot stand inside a <script> element`);
  return text;
}

function replaced(text, from, to, file) {
  if (!text.includes(from))
    throw new Error(`${file} has no ${from}`);
  return text.replace(from, () => to);
}

const style = (file) => `<style>\n${readFileSync(join(site, file), 'utf8')}</style>`;

// SITE/TARGET: SITE/SOURCE with its styles inline and its module SCRIPT bundled, after the scripts
// of before and WORKER's bundle as the text that the page starts its worker from.
function onePage(source, script, worker, target, before = []) {
  let page = readFileSync(join(site, source), 'utf8');
  page = replaced(page, '<link rel="stylesheet" href="vendor/uPlot.min.css">', style('vendor/uPlot.min.css'), source);
  page = replaced(page, '<link rel="stylesheet" href="page.css">', style('page.css'), source);
  page = replaced(page, `<script type="module" src="${script}"></script>`, [
    ...before,
    `<script type="text/plain" id="worker-script">${bundle(worker, 'iife')}</script>`,
    `<script type="module">${bundle(script, 'esm')}</script>`,
  ].join('\n'), source);
  writeFileSync(join(site, target), page);
}

// Where --export-page writes the champion, as JSON.
onePage('index.html', 'page.js', 'worker.js', 'minebots-page.html', ['<script type="application/json" id="champion"></script>']);
// The class's board the same way, with the worker that replays claims.
onePage('class.html', 'class.js', 'claim_worker.js', 'minebots-class.html');
