"""The cost of a call into the Python module: 2,000 calls of step(1) against one step(2000), on the
shipped settings. Goal: at most 1.2 times. Run with PYTHONPATH=<build>/python."""

import timeit

import minebots

FRAMES = 2000


def best_of(statement, repeats=15):
    """The fastest of repeats runs, each on a world of its own at the same frame."""
    times = []
    for _ in range(repeats):
        world = minebots.World(minebots.Settings(), 1)
        world.run_generations(1)
        times.append(timeit.timeit(lambda: statement(world), number=1))
    return min(times)


def frame_by_frame(world):
    for _ in range(FRAMES):
        world.step(1)


calls = best_of(frame_by_frame)
whole = best_of(lambda world: world.step(FRAMES))
print(f"step(1) x {FRAMES}: {calls * 1e3:.2f} ms")
print(f"step({FRAMES}):     {whole * 1e3:.2f} ms")
print(f"ratio: {calls / whole:.3f} (goal: at most 1.2)")
