"""Outside control of a world: track values in place of the networks' outputs."""

import pickle

import numpy as np
import pytest

import minebots
from conftest import QUICK

SMALL = minebots.Settings().replace(**QUICK)


def same_state(world, other):
    return all(np.array_equal(getattr(world, view), getattr(other, view))
               for view in ("positions", "headings", "fitness", "mines"))


def test_the_networks_outputs_steer_as_the_built_in_frame_does():
    steered, built_in = minebots.World(SMALL, seed=3), minebots.World(SMALL, seed=3)
    earned = np.zeros(SMALL["iNumSweepers"])
    while not built_in.at_generation_end:
        for sweeper in range(SMALL["iNumSweepers"]):
            tracks = steered.network_outputs(steered.observe_one(sweeper)[None], sweeper=sweeper)[0]
            earned[sweeper] += steered.steer_next(*tracks)
        built_in.step()
        assert same_state(steered, built_in), built_in.frame
    assert np.array_equal(earned, built_in.fitness) and earned.sum() > 0
    steered.step()
    built_in.step()
    assert steered.state_hash() == built_in.state_hash()


def test_network_outputs_take_rows_through_one_network_or_each_its_own():
    world = minebots.World(SMALL, seed=4)
    seen = world.observe()
    of_each = world.network_outputs(seen)
    assert of_each.shape == (SMALL["iNumSweepers"], 2) and ((0 < of_each) & (of_each < 1)).all()
    assert np.array_equal(world.network_outputs(seen, sweeper=2)[[2, 5]], [of_each[2], world.network_outputs(seen[5:6], sweeper=2)[0]])
    assert not np.array_equal(world.network_outputs(seen, sweeper=2)[5], of_each[5])


def test_a_whole_frame_of_tracks_moves_every_sweeper_by_them():
    world = minebots.World(SMALL, seed=5)
    headings = world.headings.copy()
    world.steer(np.tile([0.3, 0.1], (SMALL["iNumSweepers"], 1)))
    # The turn is the tracks' difference within the turn limit.
    assert np.allclose(world.headings - headings, min(0.2, SMALL["dMaxTurnRate"]))
    assert world.frame == 1 and np.allclose(world.observe()[:, 2:], np.c_[-np.sin(world.headings), np.cos(world.headings)])


@pytest.mark.parametrize("call, message", [
    (lambda world: world.steer(np.full((SMALL["iNumSweepers"], 2), np.nan)), "finite"),
    (lambda world: (world.steer_next(0.5, 0.5), world.step()), "steered one sweeper at a time"),
    (lambda world: (world.steer_next(0.5, 0.5), pickle.dumps(world)), "moves next, before the world can be kept"),
    (lambda world: world.steer(np.zeros((2, 2))), "shape"),
    (lambda world: world.network_outputs(np.zeros((1, 4))), "shape"),
])
def test_what_cannot_be_steered_is_refused(call, message):
    with pytest.raises((minebots.Error, minebots.ArgumentValueError), match=message):
        call(minebots.World(SMALL, seed=6))


def test_a_field_past_the_last_cannot_be_reset():
    fields = minebots._core.SteeredWorlds(SMALL, [1, 2])
    with pytest.raises(IndexError, match=r"^world 2 does not exist: there are 2 \(0 to 1\)$"):
        fields.reset(2, 5)


def test_a_frame_with_a_value_that_is_not_finite_moves_no_sweeper():
    world = minebots.World(SMALL, seed=8)
    before = world.positions.copy()
    tracks = np.full((SMALL["iNumSweepers"], 2), 0.5)
    tracks[-1, 1] = np.inf
    with pytest.raises(minebots.Error, match="finite, not inf"):
        world.steer(tracks)
    assert np.array_equal(world.positions, before) and world.next_steered == 0 and world.frame == 0


def test_steering_ends_with_the_generation():
    world = minebots.World(SMALL.replace(iNumTicks=2), seed=7)
    tracks = np.full((SMALL["iNumSweepers"], 2), 0.5)
    world.steer(tracks)
    world.steer(tracks)
    with pytest.raises(minebots.Error, match="ends it"):
        world.steer(tracks)
    world.step()
    assert world.generation == 1 and world.frame == 0
    world.steer(tracks)
