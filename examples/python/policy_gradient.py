"""A policy gradient of numpy's own (REINFORCE) on minebots.env.VectorEnv: 64 fields of one
sweeper each, steered by a Gaussian policy whose mean track values are a sigmoid of features of
the observation: the observation itself and the products of the direction to the mine with the
heading, from which a turn towards the mine is a sum. It prints each iteration's mean episode
reward (mines swept in a generation) beside a random policy's.

    python3 policy_gradient.py [ITERATIONS]
"""

import sys
from typing import Tuple

import numpy as np
import numpy.typing as npt

import minebots.env

Floats = npt.NDArray[np.float64]
FIELDS, DISCOUNT, SPREAD, RATE = 64, 0.95, 0.2, 0.05


def features(observations: Floats) -> Floats:
    """A constant, the observation, and the direction to the mine times the heading."""
    direction, heading = observations[:, :2], observations[:, 2:]
    products = (direction[:, :, None] * heading[:, None, :]).reshape(len(observations), 4)
    return np.hstack([np.ones((len(observations), 1)), observations, products])


def returns(rewards: Floats) -> Floats:
    """Each frame's discounted reward to go, field by field."""
    to_go = np.zeros_like(rewards)
    running = np.zeros(rewards.shape[1])
    for frame in range(len(rewards) - 1, -1, -1):
        running = rewards[frame] + DISCOUNT * running
        to_go[frame] = running
    return to_go


def random_episode(env: minebots.env.VectorEnv, draws: np.random.Generator, seed: int) -> float:
    """The mean episode reward of track values drawn uniformly."""
    env.reset(seed=seed)
    earned = np.zeros(FIELDS)
    for _ in range(int(env.settings["iNumTicks"])):
        earned += env.step(draws.uniform(0, 1, (FIELDS, 2)))[1]
    return float(earned.mean())


def train(iterations: int, seed: int = 1) -> Tuple[float, float]:
    """Trains for a number of iterations of one episode of every field; returns the random
    policy's mean episode reward and the last iteration's."""
    env = minebots.env.VectorEnv(FIELDS)
    frames = int(env.settings["iNumTicks"])
    draws = np.random.default_rng(seed)
    weights = np.zeros((9, 2))
    first, second = np.zeros_like(weights), np.zeros_like(weights)  # Adam's moments
    random = random_episode(env, draws, seed)
    learned = 0.0
    for iteration in range(1, iterations + 1):
        observations, _ = env.reset(seed=seed + iteration)
        seen = np.zeros((frames, FIELDS, 9))
        scores = np.zeros((frames, FIELDS, 2))
        rewards = np.zeros((frames, FIELDS))
        for frame in range(frames):
            seen[frame] = features(observations)
            mean = 1 / (1 + np.exp(-seen[frame] @ weights))
            actions = mean + SPREAD * draws.standard_normal(mean.shape)
            # The gradient of the log-likelihood by the sigmoid's input.
            scores[frame] = (actions - mean) / SPREAD**2 * mean * (1 - mean)
            observations, rewards[frame], _, _, _ = env.step(actions)
        to_go = returns(rewards)
        advantage = (to_go - to_go.mean()) / (to_go.std() + 1e-9)
        gradient = np.einsum("tfi,tfj->ij", seen, scores * advantage[..., None]) / (frames * FIELDS)
        first = 0.9 * first + 0.1 * gradient
        second = 0.999 * second + 0.001 * gradient**2
        weights += RATE * (first / (1 - 0.9**iteration)) / (np.sqrt(second / (1 - 0.999**iteration)) + 1e-8)
        learned = float(rewards.sum(axis=0).mean())
        print(f"iteration {iteration}: {learned:.1f} mines an episode (random: {random:.1f})")
    return random, learned


if __name__ == "__main__":
    train(int(sys.argv[1]) if len(sys.argv) > 1 else 30)
