import pickle

import pytest

import minebots
from conftest import QUICK, headless_error, run_headless, set_options, statistics_csv


def rows(csv, first):
    """The rows of a statistics CSV from generation `first` on."""
    return csv.splitlines(keepends=True)[first:]


def straight_run(seed, generations):
    return run_headless("--seed", seed, "--generations", generations, *set_options(QUICK))


def test_a_checkpoint_saved_in_python_resumes_in_the_headless_program(quick, tmp_path):
    checkpoint = tmp_path / "run.json"
    world = minebots.World(quick, 2)
    world.run_generations(2)
    world.save(checkpoint)
    resumed = run_headless("--resume", checkpoint, "--generations", 2)
    assert rows(resumed, 1) == rows(straight_run(2, 4), 3)


def test_a_headless_checkpoint_resumes_in_python(quick, tmp_path):
    checkpoint = tmp_path / "run.json"
    run_headless("--seed", 3, "--generations", 2, "--checkpoint", checkpoint, *set_options(QUICK))
    world = minebots.World.load(checkpoint)
    assert (world.generation, world.seed, world.settings) == (2, 3, quick)
    world.run_generations(2)
    assert statistics_csv(world) == straight_run(3, 4)


def test_a_world_saved_within_a_generation_goes_on_as_if_never_stopped(quick, tmp_path):
    straight, stopped = minebots.World(quick, 8), minebots.World(quick, 8)
    straight.step(250)
    stopped.step(250)
    stopped.save(tmp_path / "run.json")
    for again in (minebots.World.load(tmp_path / "run.json"), pickle.loads(pickle.dumps(stopped))):
        assert again.frame == 250 and again.state_hash() == straight.state_hash()
        again.step(500)
    straight.step(500)
    assert again.state_hash() == straight.state_hash()


@pytest.mark.parametrize("text", ["", "{", "[1]", '{"format": "other"}'])
def test_a_bad_checkpoint_is_refused_as_the_programs_refuse_it(tmp_path, text):
    path = tmp_path / "bad.json"
    path.write_text(text)
    with pytest.raises(minebots.CheckpointError) as raised:
        minebots.World.load(path)
    assert isinstance(raised.value, ValueError)
    assert str(path) in str(raised.value) and str(raised.value) in headless_error("--resume", path)


def test_a_missing_checkpoint_is_an_os_error(tmp_path):
    with pytest.raises(minebots.FileError) as raised:
        minebots.World.load(tmp_path / "missing.json")
    assert isinstance(raised.value, OSError) and raised.value.path == str(tmp_path / "missing.json")


def test_a_checkpoint_in_a_missing_folder_cannot_be_written(quick, tmp_path):
    with pytest.raises(minebots.FileError, match="cannot write"):
        minebots.World(quick, 1).save(tmp_path / "no" / "run.json")
