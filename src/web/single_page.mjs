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

function replaced(text, from, to) {
  if (!text.includes(from))
    throw new Error(`index.html has no ${from}`);
  return text.replace(from, () => to);
}

const style = (file) => `<style>\n${readFileSync(join(site, file), 'utf8')}</style>`;
let page = readFileSync(join(site, 'index.html'), 'utf8');
page = replaced(page, '<link rel="stylesheet" href="vendor/uPlot.min.css">', style('vendor/uPlot.min.css'));
page = replaced(page, '<link rel="stylesheet" href="page.css">', style('page.css'));
page = replaced(page, '<script type="module" src="page.js"></script>', [
  // Where --export-page writes the champion, as JSON.
  '<script type="application/json" id="champion"></script>',
  `<script type="text/plain" id="worker-script">${bundle('worker.js', 'iife')}</script>`,
  `<script type="module">${bundle('page.js', 'esm')}</script>`,
].join('\n'));
writeFileSync(join(site, 'minebots-page.html'), page);

// The class's board the same way, with the worker that replays claims.
let board = readFileSync(join(site, 'class.html'), 'utf8');
board = replaced(board, '<link rel="stylesheet" href="vendor/uPlot.min.css">', style('vendor/uPlot.min.css'));
board = replaced(board, '<link rel="stylesheet" href="page.css">', style('page.css'));
board = replaced(board, '<script type="module" src="class.js"></script>', [
  `<script type="text/plain" id="worker-script">${bundle('claim_worker.js', 'iife')}</script>`,
  `<script type="module">${bundle('class.js', 'esm')}</script>`,
].join('\n'));
writeFileSync(join(site, 'minebots-class.html'), board);
