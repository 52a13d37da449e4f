// Replays claims for the class's board, one at a time: {id, settings, seed, generations} in,
// {id, score, champion, best} or {id, error} out.
import { loadEngine } from './minebots.js';

onmessage = async ({ data: { id, settings, seed, generations } }) => {
  const engine = await loadEngine();
  const replay = engine.replayRun(settings, seed, generations);
  if (replay.error !== undefined)
    postMessage({ id, error: replay.error });
  else
    postMessage({ id, score: replay.score, champion: JSON.parse(replay.network).weights, best: Array.from(replay.best) });
};
