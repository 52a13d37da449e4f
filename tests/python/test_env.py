"""The environments against the real libraries' checkers and against the built-in run."""

import pathlib
import runpy

import numpy as np
import pytest

gymnasium = pytest.importorskip("gymnasium")
pettingzoo_test = pytest.importorskip("pettingzoo.test")

import minebots  # noqa: E402
import minebots.env  # noqa: E402
from conftest import QUICK  # noqa: E402
from gymnasium.utils.env_checker import check_env  # noqa: E402
from gymnasium.vector.utils import batch_space  # noqa: E402

# Crowded with mines, so that a lone sweeper touches some in a short generation.
SHORT = minebots.env.one_sweeper_settings(None).replace(iNumTicks=40, iNumMines=800)
LONGER = SHORT.replace(iNumTicks=QUICK["iNumTicks"])
MANY = minebots.Settings().replace(iNumTicks=40, iNumSweepers=6, iNumElite=2)


def same_state(world, other):
    return all(np.array_equal(getattr(world, view), getattr(other, view))
               for view in ("positions", "headings", "fitness", "mines"))


def test_the_libraries_checkers_pass():
    check_env(gymnasium.make("minebots/Sweep-v0", settings=SHORT, render_mode="rgb_array").unwrapped, skip_render_check=False)
    pettingzoo_test.api_test(minebots.env.sweep_v0.env(MANY), num_cycles=100)
    pettingzoo_test.parallel_api_test(minebots.env.sweep_v0.parallel_env(MANY), num_cycles=100)


def test_both_ways_of_making_them_work():
    single = gymnasium.make("minebots/Sweep-v0", settings=SHORT)
    vector = gymnasium.make_vec("minebots/Sweep-v0", 3, vectorization_mode="vector_entry_point", settings=SHORT)
    assert isinstance(vector.unwrapped, minebots.env.VectorEnv) and vector.num_envs == 3
    assert vector.observation_space == batch_space(single.observation_space, 3)
    assert vector.action_space == batch_space(single.action_space, 3)
    assert vector.metadata["autoreset_mode"] == gymnasium.vector.AutoresetMode.NEXT_STEP
    assert single.reset(seed=1)[0].shape == (4,) and single.render() is None


def run(env, seed, steps, actions):
    seen = [np.copy(env.reset(seed=seed)[0])]
    for step in range(steps):
        seen.extend(np.copy(value) for value in env.step(actions[step])[:4])
    return seen


def test_the_vector_env_steps_as_sync_vector_env_of_the_single_one():
    count, steps = 3, 2 * SHORT["iNumTicks"] + 5  # two autoresets
    # Values outside [0, 1] are clipped as the single environment clips them.
    actions = np.random.default_rng(2).uniform(-0.5, 1.5, (steps, count, 2))
    ours = run(minebots.env.VectorEnv(count, SHORT), 11, steps, actions)
    theirs = run(gymnasium.vector.SyncVectorEnv([lambda: gymnasium.make("minebots/Sweep-v0", settings=SHORT)] * count),
                 11, steps, actions)
    assert all(np.array_equal(mine, other) for mine, other in zip(ours, theirs, strict=True))
    assert np.sum(ours[4::4]) == 2 * count  # every field truncated twice


def test_a_seed_repeats_whole_generations_autoresets_included():
    actions = np.random.default_rng(3).uniform(0, 1, (3 * SHORT["iNumTicks"], 4, 2))
    first, again = (run(minebots.env.VectorEnv(4, SHORT, copy=copy), 5, len(actions), actions) for copy in (True, False))
    other = run(minebots.env.VectorEnv(4, SHORT), 6, len(actions), actions)
    rewards = np.array(first[2::4])
    assert all(np.array_equal(a, b) for a, b in zip(first, again, strict=True)) and rewards.sum() > 0
    assert not np.array_equal(first[1::4], other[1::4])


def test_the_single_env_is_the_built_in_world_of_its_seed():
    env = minebots.env.SweepEnv(LONGER)
    observation, _ = env.reset(seed=9)
    world = env.unwrapped.world
    built_in = minebots.World(LONGER, seed=world.seed)
    truncated = False
    while not truncated:
        observation, _, _, truncated, _ = env.step(world.network_outputs(observation[None])[0])
        built_in.step()
        assert same_state(world, built_in), built_in.frame
    assert built_in.at_generation_end and world.fitness.sum() > 0


def test_the_turn_taking_env_is_the_built_in_run_of_its_seed():
    env = minebots.env.sweep_v0.env(MANY)
    env.reset(seed=21)
    world = env.unwrapped.world
    built_in = minebots.World(MANY, seed=21)
    earned = dict.fromkeys(env.possible_agents, 0.0)
    for agent in env.agent_iter():
        observation, reward, _, truncated, _ = env.last()
        earned[agent] += reward
        sweeper = env.possible_agents.index(agent)
        env.step(None if truncated else world.network_outputs(observation[None], sweeper=sweeper)[0])
        if world.next_steered == 0 and not truncated and sweeper == len(env.possible_agents) - 1:
            built_in.step()
            assert same_state(world, built_in), built_in.frame
    assert built_in.at_generation_end and list(earned.values()) == list(built_in.fitness)


def test_the_parallel_env_acts_on_what_all_saw_at_the_frames_start():
    env = minebots.env.sweep_v0.parallel_env(MANY)
    observations, _ = env.reset(seed=4)
    world = env.unwrapped.world
    start = world.observe()
    assert np.array_equal(np.array(list(observations.values())), start)
    env.step({agent: np.array([0.4, 0.2]) for agent in env.agents})
    assert world.frame == 1


def example(name):
    """The functions of a script of examples/python, which runs nothing when loaded so."""
    return runpy.run_path(str(pathlib.Path(__file__).resolve().parents[2] / "examples" / "python" / f"{name}.py"))


def test_the_policy_gradient_learns_to_beat_a_random_policy():
    random, learned = example("policy_gradient")["train"](5)
    assert learned > 2 * random > 0


def test_cma_optimises_weights_through_the_env():
    best = example("cma_weights")["optimise"](3, SHORT)
    assert len(best) == 3 and max(best) > 0
