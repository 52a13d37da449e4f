"""pycma (CMA-ES) optimises the weights of a sweeper's network through minebots.env.SweepEnv: each
candidate drives the sweeper for an episode (a generation of iNumTicks frames), and its loss is the
number of mines it swept, negated. The network is the settings' own shape, run by numpy: layer by
layer, each neuron a sigmoid of its weighted inputs plus its last weight times dBias.

    python3 cma_weights.py [GENERATIONS]
"""

import sys
from typing import List, Optional

import cma
import numpy as np
import numpy.typing as npt

import minebots
import minebots.env

Floats = npt.NDArray[np.float64]


class Network:
    """The settings' network shape over flat weights, in the order of World.weights."""

    def __init__(self, settings: minebots.Settings) -> None:
        hidden = [int(settings["iNeuronsPerHiddenLayer"])] * int(settings["iNumHidden"])
        self.widths = [int(settings["iNumInputs"]), *hidden, int(settings["iNumOutputs"])]
        self.bias, self.response = float(settings["dBias"]), float(settings["dActivationResponse"])
        self.size = sum((inputs + 1) * neurons for inputs, neurons in zip(self.widths, self.widths[1:]))

    def outputs(self, weights: Floats, inputs: Floats) -> Floats:
        values, start = inputs, 0
        for count, neurons in zip(self.widths, self.widths[1:]):
            layer = weights[start:start + (count + 1) * neurons].reshape(neurons, count + 1)
            start += layer.size
            values = 1 / (1 + np.exp(-(layer[:, :count] @ values + layer[:, count] * self.bias) / self.response))
        return values


def episode_reward(env: minebots.env.SweepEnv, network: Network, weights: Floats, seed: int) -> float:
    observation, _ = env.reset(seed=seed)
    earned, truncated = 0.0, False
    while not truncated:
        observation, reward, _, truncated, _ = env.step(network.outputs(weights, observation))
        earned += reward
    return earned


def optimise(generations: int, settings: Optional[minebots.Settings] = None) -> List[float]:
    """Each generation's best episode reward; every candidate of a generation meets the same field."""
    env = minebots.env.SweepEnv(settings)
    network = Network(env.settings)
    strategy = cma.CMAEvolutionStrategy(np.zeros(network.size), 1.0, {"popsize": 12, "seed": 1, "verbose": -9})
    best = []
    for generation in range(1, generations + 1):
        candidates = strategy.ask()
        rewards = [episode_reward(env, network, np.asarray(weights), generation) for weights in candidates]
        strategy.tell(candidates, [-reward for reward in rewards])
        best.append(max(rewards))
        print(f"generation {generation}: best {best[-1]:.0f} mines, mean {np.mean(rewards):.1f}")
    return best


if __name__ == "__main__":
    optimise(int(sys.argv[1]) if len(sys.argv) > 1 else 30)
