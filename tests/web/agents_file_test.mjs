// The page's agents file under Node: rows kept through compressed chunks come back whole and in
// order, and a file beyond its limit is dropped.
// Run by scripts/test with MINEBOTS_SITE set.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const { AgentsFile } = await import(pathToFileURL(resolve(process.env.MINEBOTS_SITE, 'agents_file.js')));
const header = 'generation,sweeper\n';
const rowsOf = (generation) => Array.from({ length: 30 }, (_, i) => `${generation},${i}\n`).join('');

test('rows come back in order across chunks, also while a chunk is being compressed', async () => {
  const file = new AgentsFile(header, { chunkCharacters: 500 });
  let written = header;
  for (let generation = 1; generation <= 40; ++generation) {
    file.add(rowsOf(generation));
    written += rowsOf(generation);
  }
  assert.equal(await (await file.blob()).text(), written);
  assert.equal(file.tooLarge, false);
});

test('a file beyond its limit is dropped and says so', async () => {
  const file = new AgentsFile(header, { limit: 2000, chunkCharacters: 500 });
  for (let generation = 1; generation <= 400; ++generation)
    file.add(rowsOf(generation));
  await file.blob();
  assert.equal(file.tooLarge, true);
  assert.equal(await file.blob(), undefined);
});
