import pickle

import numpy as np
import pytest

import minebots


def asked(world, rounds, breed):
    """The fitness of `rounds` generations of weights drawn by a seeded optimiser of numpy's own."""
    draws = np.random.default_rng(11)
    told = []
    for _ in range(rounds):
        told.append(world.evaluate(draws.normal(size=world.weights.shape)))
        if breed:
            world.breed()
    return told


@pytest.mark.parametrize("breed", [False, True])
def test_the_same_weights_give_the_same_fitness(quick, breed):
    first, second = minebots.World(quick, 4), minebots.World(quick, 4)
    told = asked(first, 3, breed)
    assert np.array_equal(told, asked(second, 3, breed))
    assert first.state_hash() == second.state_hash()
    assert len({fitness.tobytes() for fitness in told}) == 3


def test_an_evaluated_generation_counts(quick):
    world = minebots.World(quick, 6)
    weights = world.weights
    fitness = world.evaluate(weights.tolist())  # anything numpy reads as floats
    assert (fitness.shape, fitness.dtype) == ((12,), np.float64)
    assert (world.generation, world.frame) == (1, 0)
    best, average = world.history
    assert (best[-1], average[-1]) == (fitness.max(), fitness.mean())
    assert np.array_equal(world.weights, weights)  # no breeding followed
    world.breed()
    assert not np.array_equal(world.weights, weights)
    assert world.elite.sum() == 4


def test_evaluate_only_at_a_generations_start_and_breed_only_after_it(quick):
    world = minebots.World(quick, 1)
    with pytest.raises(minebots.Error, match="no generation has been evaluated"):
        world.breed()
    world.step(5)
    with pytest.raises(minebots.Error, match="at a generation's start, not at frame 5"):
        world.evaluate(world.weights)


@pytest.mark.parametrize("weights, message", [(np.zeros((12, 43)), r"shape \(12, 44\), not \(12, 43\)"),
                                              (np.zeros(12 * 44), r"not \(528,\)"),
                                              (np.full((12, 44), np.nan), "finite")])
def test_weights_that_fit_no_world_are_refused(quick, weights, message):
    world = minebots.World(quick, 1)
    with pytest.raises(ValueError, match=message):
        world.evaluate(weights)
    assert (world.generation, world.frame) == (0, 0)


@pytest.mark.parametrize("copy", [lambda world, path: pickle.loads(pickle.dumps(world)),
                                  lambda world, path: (world.save(path), minebots.World.load(path))[1]],
                         ids=["pickled", "saved"])
def test_a_copy_between_evaluate_and_breed_breeds_as_the_world(quick, tmp_path, copy):
    world = minebots.World(quick, 8)
    world.evaluate(world.weights)
    copied = copy(world, tmp_path / "evaluated.json")
    world.breed()
    copied.breed()
    assert copied.state_hash() == world.state_hash()


@pytest.mark.parametrize("same_fields", [False, True])
def test_alone_one_rows_change_leaves_the_others_fitness(quick, same_fields):
    first, second = (minebots.World(quick, 8, same_fields=same_fields) for _ in range(2))
    weights = np.random.default_rng(3).normal(size=first.weights.shape)
    fitness = first.evaluate(weights, alone=True)
    weights[5] = -weights[5]
    changed = second.evaluate(weights, alone=True)
    assert fitness.any()
    assert np.array_equal(np.delete(fitness, 5), np.delete(changed, 5))
    assert first.generation == 1
    first.breed()


def test_same_fields_meet_every_world_of_the_seed_whatever_its_weights(quick):
    first = minebots.World(quick, 8, same_fields=True)
    second = minebots.World(quick.replace(dMutationRate=0.3), 8, same_fields=True)
    assert first.same_fields and not minebots.World(quick, 8).same_fields
    for _ in range(2):
        assert np.array_equal(first.mines, second.mines)
        assert np.array_equal(first.positions, second.positions)
        first.run_generations(1)
        second.run_generations(1)
    assert np.array_equal(first.mines, second.mines)
    restored = pickle.loads(pickle.dumps(first))
    assert restored.same_fields and restored.state_hash() == first.state_hash()
