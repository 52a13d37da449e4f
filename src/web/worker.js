// Runs the page's world off the page's thread: steps at the settings' frame rate and posts each
// frame's drawing.
import { loadEngine } from './minebots.js';

function newSeed() {
  const words = crypto.getRandomValues(new BigUint64Array(1));
  return words[0].toString();
}

onmessage = async ({ data }) => {
  const engine = await loadEngine();
  const seed = data.seed ?? newSeed();
  const problem = engine.worldProblem(undefined, seed);
  if (problem) {
    postMessage({ error: problem });
    return;
  }
  const world = new engine.FieldWorld(undefined, seed);
  postMessage({ seed });
  const timer = setInterval(() => {
    const error = world.step(1);
    if (error) {
      clearInterval(timer);
      postMessage({ error });
      return;
    }
    postMessage({ drawing: world.draw(), generation: world.generation() });
  }, 1000 / world.framesPerSecond());
};
