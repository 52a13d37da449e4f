"""The seeds of the environments' worlds, drawn from Gymnasium's generators."""

import numpy as np


def episode_seed(draws: np.random.Generator) -> int:
    """The seed of the next episode's world: one uint64 drawn from the environment's np_random."""
    return int(draws.integers(0, 2**64, dtype=np.uint64))
