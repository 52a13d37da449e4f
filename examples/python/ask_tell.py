"""Ask and tell: a cross-entropy method of numpy's own drives the sweepers instead of the built-in
genetic algorithm. Each generation it asks for one network's weights per sweeper, and the world
tells how many mines each swept.

    python3 ask_tell.py [GENERATIONS]
"""

import sys

import numpy as np

import minebots

generations = int(sys.argv[1]) if len(sys.argv) > 1 else 50
world = minebots.World(minebots.Settings(), seed=1)
sweepers, weights = world.weights.shape
draws = np.random.default_rng(1)
mean, spread = np.zeros(weights), np.ones(weights)
keep = sweepers // 5  # the best fifth shapes the next generation

for generation in range(1, generations + 1):
    asked = mean + spread * draws.standard_normal((sweepers, weights))
    told = world.evaluate(asked)
    best = asked[np.argsort(told, kind="stable")[-keep:]]
    mean, spread = best.mean(axis=0), best.std(axis=0) + 0.02  # the floor keeps it searching
    print(f"generation {generation}: best {told.max():.0f}, average {told.mean():.2f}")
