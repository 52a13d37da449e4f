// Which sweeper the inspector shows, as the window chooses it.

// The highest fitness of the running generation; the first by number among equals.
export function leaderOf(fitness) {
  let best = 0;
  for (let i = 1; i < fitness.length; ++i)
    if (fitness[i] > fitness[best])
      best = i;
  return best;
}

// 1 for the best fitness of the running generation; equals share the better rank.
export function rankOf(fitness, sweeper) {
  let rank = 1;
  for (const value of fitness)
    if (value > fitness[sweeper])
      ++rank;
  return rank;
}

// The sweeper nearest to a point of the field, by straight distance.
export function nearestSweeper({ x, y }, atX, atY) {
  let nearest = 0;
  let least = Infinity;
  for (let i = 0; i < x.length; ++i) {
    const distance = (x[i] - atX) ** 2 + (y[i] - atY) ** 2;
    if (distance < least) {
      least = distance;
      nearest = i;
    }
  }
  return nearest;
}
