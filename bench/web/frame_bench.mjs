// The WebAssembly frame under Node, measured as core_bench's SweeperFrame measures the native one:
// frames only, at the sweepers and mines of each case, nanoseconds per sweeper-frame.
// node bench/web/frame_bench.mjs [SITE]   (default build-web/site)
import { resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { pathToFileURL } from 'node:url';

const site = resolve(process.argv[2] ?? 'build-web/site');
const { loadEngine } = await import(pathToFileURL(`${site}/minebots.js`));
const engine = await loadEngine();

for (const [sweepers, mines] of [[30, 40], [30, 4000], [30000, 40]]) {
  const changes = { iNumSweepers: String(sweepers), iNumMines: String(mines), iNumTicks: '1073741824' };
  const world = new engine.PageWorld(changes, '1');
  const frames = Math.max(10, Math.round(3e6 / (sweepers * Math.sqrt(mines))));
  world.step(frames); // warm up
  let best = Infinity;
  for (let round = 0; round < 5; ++round) {
    const start = performance.now();
    world.step(frames);
    best = Math.min(best, ((performance.now() - start) * 1e6) / (frames * sweepers));
  }
  world.delete();
  console.log(`SweeperFrame/${sweepers}/${mines}: ${best.toFixed(1)} ns per sweeper-frame`);
}
