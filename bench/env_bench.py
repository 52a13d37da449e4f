"""The vector environment's step with 64 one-sweeper fields, in agent-steps a second of one core's
time, through whole episodes and their autoresets. Goal: 3 M or more. Needs minebots[env]; run
with PYTHONPATH=<build>/python under taskset -c N."""

import time

import numpy as np

import minebots.env

FIELDS = 64
STEPS = 2 * 2001  # two episodes of the shipped iNumTicks, each with its autoreset


def one_run():
    env = minebots.env.VectorEnv(FIELDS)
    env.reset(seed=1)
    actions = np.random.default_rng(1).uniform(0, 1, (STEPS, FIELDS, 2))
    start = time.process_time()
    for step in range(STEPS):
        env.step(actions[step])
    return time.process_time() - start


best = min(one_run() for _ in range(5))
print(f"VectorEnv({FIELDS}).step: {best / STEPS * 1e6:.2f} us a step, "
      f"{FIELDS * STEPS / best / 1e6:.2f} M agent-steps a second (goal: at least 3)")
