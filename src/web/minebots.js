// Minebots in WebAssembly, for pages and for Node: run() makes a world and returns the files that
// `minebots-headless --csv --agents` writes for the same settings, seed and generations.
import createEngine from './engine.js';

let engine;

// The engine, loaded once for every call.
export function loadEngine() {
  engine ??= createEngine();
  return engine;
}

// settings: the text of a settings file (omitted: the shipped defaults); seed: a decimal string of
// 64 bits; generations: how many (default 100); kernel: a frame kernel's name, as MINEBOTS_KERNEL
// forces one (omitted: the widest). Resolves to {csv, agentsCsv, warnings, kernel}, kernel being the
// one that ran; bad settings, a bad seed or an unknown kernel reject with the programs' text.
export async function run({ settings, seed, generations = 100, kernel = '' } = {}) {
  if (typeof seed !== 'string')
    throw new Error('the seed is required, as a string of decimal digits');
  if (!Number.isInteger(generations) || generations < 0 || generations > 2 ** 31 - 1)
    throw new Error(`generations is ${generations}; it must be a whole number from 0 to 2147483647`);
  if (settings !== undefined && typeof settings !== 'string')
    throw new Error('settings must be the text of a settings file');
  if (typeof kernel !== 'string')
    throw new Error('kernel must be the name of a frame kernel');
  return (await loadEngine()).run(settings, seed, generations, kernel);
}
