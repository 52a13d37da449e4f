"""Runs a world's generations and plots its best and average fitness to python-curves.png.

    python3 curves.py [GENERATIONS]
"""

import sys

import matplotlib.pyplot as plt

import minebots

world = minebots.World(minebots.Settings(), seed=1)
world.run_generations(int(sys.argv[1]) if len(sys.argv) > 1 else 50, progress=True)
best, average = world.history
generations = range(1, world.generation + 1)

plt.plot(generations, best, color="red", label="best")
plt.plot(generations, average, color="blue", label="average")
plt.xlabel("generation")
plt.ylabel("mines swept")
plt.legend()
plt.savefig("python-curves.png", dpi=80)
