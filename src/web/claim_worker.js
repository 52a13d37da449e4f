// Replays claims for the class's board, one at a time: {id, settings, seed, generations} in,
// {id, score, champion, best} or {id, error} out.
import { loadEngine } from './minebots.js';

onmessage = async ({ data: { id, settings, seed, generations } }) => {
  const engine = await loadEngine();
  try {
    const replay = engine.replayRun(settings, seed, generations);
    postMessage({ id, score: replay.score, champion: JSON.parse(replay.network).weights, best: Array.from(replay.best) });
  } catch (failure) {
    postMessage({ id, error: failure.message });
  }
};
