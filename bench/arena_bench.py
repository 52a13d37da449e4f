"""Each optimiser's own cost per generation (its ask and its tell) beside the simulation's (one
generation's evaluate), on the shipped settings: 30 sweepers of 44 weights, with numpy's linear
algebra on one thread, as the arena runs it. The median of 30 generations after 10 to settle in.
An optimiser whose library is missing is left out, saying so. Run with PYTHONPATH=<build>/python."""

import statistics
import time

import numpy as np
from threadpoolctl import threadpool_limits

import minebots
from minebots import optimizers

GENERATIONS, SETTLING = 30, 10
CONTENDERS = [optimizers.CMA(), optimizers.CMAES(), optimizers.DEAPCMA(), optimizers.Nevergrad("NGOpt"),
              optimizers.Nevergrad("OnePlusOne"), optimizers.Nevergrad("TwoPointsDE")]


def median_ms(samples):
    return statistics.median(samples[SETTLING:]) * 1e3


threadpool_limits(limits=1, user_api="blas")
world = minebots.World(minebots.Settings(), 1)
sweepers, weights = world.weights.shape
simulation = []
for _ in range(GENERATIONS):
    candidates = world.weights
    start = time.perf_counter()
    world.evaluate(candidates)
    simulation.append(time.perf_counter() - start)
    world.breed()
print(f"{'simulation (evaluate)':24} {median_ms(simulation):8.2f} ms a generation")

draws = np.random.default_rng(1)
for contender in CONTENDERS:
    try:
        running = optimizers.started(contender, sweepers, weights, GENERATIONS, 1)
    except optimizers.MissingLibrary as missing:
        print(f"{contender.name:24} left out: {missing}")
        continue
    own = []
    for _ in range(GENERATIONS):
        fitness = draws.integers(0, 20, sweepers).astype(np.float64)
        start = time.perf_counter()
        running.ask()
        running.tell(fitness)
        own.append(time.perf_counter() - start)
    print(f"{contender.name:24} {median_ms(own):8.2f} ms a generation ({contender.package} {contender.version})")
