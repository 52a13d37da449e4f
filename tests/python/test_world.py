import concurrent.futures
import csv
import gc
import json
import os
import pathlib
import signal
import sys
import threading
import time
import types

import numpy as np
import pytest
from PIL import Image

import minebots
from conftest import QUICK, run_headless, set_options, statistics_csv


@pytest.mark.parametrize("seed, overrides", [(1, {}), (7, QUICK), (3, {**QUICK, "iNumMines": 400, "dMutationRate": 0.3})])
def test_statistics_are_the_headless_programs_byte_for_byte(seed, overrides):
    world = minebots.World(minebots.Settings().replace(**overrides), seed)
    world.run_generations(3)
    assert (world.generation, world.frame) == (3, 0)
    assert statistics_csv(world) == run_headless("--seed", seed, "--generations", 3, *set_options(overrides))


def test_the_statistics_csv_is_the_headless_programs_file(quick):
    world = minebots.World(quick, 7)
    world.run_generations(3)
    assert world.statistics_csv().encode() == run_headless("--seed", 7, "--generations", 3, *set_options(QUICK))


def test_the_views_hold_what_the_agents_file_holds(quick, tmp_path):
    agents = tmp_path / "agents.csv"
    run_headless("--seed", 4, "--generations", 1, "--agents", agents, *set_options(QUICK))
    world = minebots.World(quick, 4)
    world.step(quick["iNumTicks"])  # the generation's end, before breeding
    with open(agents) as rows:
        expected = np.array([[float(row[key]) for key in ("x", "y", "rotation", "fitness")] for row in csv.DictReader(rows)])
    assert np.array_equal(np.column_stack([world.positions, world.headings, world.fitness]), expected)


def test_views_are_read_only_zero_copy_and_keep_their_world(quick):
    world = minebots.World(quick, 2)
    positions, mines = world.positions, world.mines
    for view, shape in [(positions, (12, 2)), (world.headings, (12,)), (world.fitness, (12,)), (mines, (40, 2))]:
        assert (view.shape, view.dtype, view.flags.writeable) == (shape, np.float64, False)
        assert view.base is world
        with pytest.raises(ValueError):
            view[0] = 1
    before = positions.copy()
    world.step(50)
    assert not np.array_equal(positions, before)  # read in place
    del world
    gc.collect()
    assert np.isfinite(positions).all() and ((0 <= mines) & (mines <= 400)).all()


@pytest.mark.parametrize("count", [1, 2, 3])
def test_views_hold_every_sweeper_and_mine_of_a_small_world(count):
    world = minebots.World(minebots.Settings().replace(iNumSweepers=count, iNumMines=count, iNumElite=0), 5)
    world.step(9)
    kept = json.loads(world.__getstate__())
    assert world.positions.tolist() == [sweeper["position"] for sweeper in kept["sweepers"]]
    assert world.headings.tolist() == [sweeper["rotation"] for sweeper in kept["sweepers"]]
    assert world.mines.tolist() == kept["mines"]


def test_step_0_changes_nothing_and_ctrl_c_stops_long_calls(quick):
    world = minebots.World(quick, 3)
    before = world.state_hash()
    world.step(0)
    assert (world.generation, world.frame, world.state_hash()) == (0, 0, before)
    # Sent at once, the signal lands before or inside the call; either way the call ends.
    with pytest.raises(KeyboardInterrupt):
        threading.Thread(target=os.kill, args=(os.getpid(), signal.SIGINT)).start()
        world.step(10 ** 15)
    world = minebots.World(quick, 3)
    with pytest.raises(KeyboardInterrupt):
        threading.Thread(target=os.kill, args=(os.getpid(), signal.SIGINT)).start()
        world.run_generations(10 ** 9)
    assert world.frame == 0  # after its last whole generation


def test_a_read_waits_for_a_busy_world_without_stopping_other_threads(quick, monkeypatch):
    """While one thread runs a generation, a read of the world waits for it, and the other threads run on."""
    second_generation = threading.Event()
    done = threading.Event()

    class Bar:  # tqdm's interface, told of every generation's end
        def __init__(self, total, unit):
            self.generations = 0

        def update(self, count):
            self.generations += count
            (second_generation if self.generations == 1 else done).set()

        def close(self):
            pass

    monkeypatch.setitem(sys.modules, "tqdm", types.SimpleNamespace(tqdm=Bar))
    world = minebots.World(quick.replace(iNumTicks=100000), 1)
    runner = threading.Thread(target=world.run_generations, args=(2,), kwargs={"progress": True})
    runner.start()
    second_generation.wait()
    # A read may find the world between generations and not wait: read again until one waits. Holding
    # the GIL as it waited, a reader would keep this thread from turning until the generation ends.
    longest = 0
    while longest <= 3 and not done.is_set():
        reader = threading.Thread(target=lambda: world.frame)
        reader.start()
        turns = 0
        while reader.is_alive():
            turns += 1
            time.sleep(0.001)
        longest = max(longest, turns)
    runner.join()
    assert longest > 3


def test_weights_and_elite_are_copies(quick):
    world = minebots.World(quick, 2)
    assert not world.elite.any()
    weights = world.weights
    assert (weights.shape, weights.dtype) == ((12, 44), np.float64)
    weights[:] = 0
    assert world.weights.any()
    world.run_generations(1)
    assert world.elite.tolist() == [True] * 4 + [False] * 8
    assert not np.array_equal(world.weights, weights)


def test_a_progress_bar_without_tqdm_names_its_package(quick, monkeypatch):
    monkeypatch.setitem(sys.modules, "tqdm", None)
    world = minebots.World(quick, 9)
    with pytest.raises(ModuleNotFoundError, match=r'^progress=True draws its bar with tqdm: pip install "minebots\[progress\]"$'):
        world.run_generations(1, progress=True)
    assert world.generation == 0


@pytest.mark.parametrize("library", ["gymnasium", "pettingzoo"])
def test_the_environments_without_their_libraries_name_the_extra(monkeypatch, library):
    if library == "pettingzoo":
        pytest.importorskip("gymnasium")  # the first missing library is the one named
    for name in [name for name in sys.modules if name.startswith("minebots.env")]:
        monkeypatch.delitem(sys.modules, name)
    monkeypatch.setitem(sys.modules, library, None)
    with pytest.raises(ModuleNotFoundError, match=rf'^minebots.env needs {library}: pip install "minebots\[env\]"$'):
        import minebots.env  # noqa: F401


def test_a_run_is_the_same_in_any_steps_kernel_and_mine_search(quick, capsys):
    ticks = quick["iNumTicks"]
    whole = minebots.World(quick, 9)
    whole.run_generations(2, progress=True)
    assert "2/2" in capsys.readouterr().err
    frames = minebots.World(quick, 9, kernel="scalar", mine_search="grid")
    for _ in range(2 * ticks + 2):
        frames.step()
    mixed = minebots.World(quick, 9, mine_search="scan")
    mixed.step(ticks // 3)
    mixed.run_generations(2)
    for world in (frames, mixed):
        assert world.state_hash() == whole.state_hash()
        assert np.array_equal(world.history, whole.history)


def test_worlds_run_side_by_side_in_threads(quick):
    def run(seed):
        world = minebots.World(quick, seed)
        world.run_generations(2)
        return world.state_hash()

    alone = [run(seed) for seed in range(4)]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        assert list(pool.map(run, range(4))) == alone
    assert len(set(alone)) == 4


def test_one_world_in_two_threads_steps_one_at_a_time(quick):
    shared, alone = minebots.World(quick, 5), minebots.World(quick, 5)
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        list(pool.map(lambda frames: shared.step(frames), [400, 500]))
    alone.step(900)
    assert shared.state_hash() == alone.state_hash()


def test_render_is_the_headless_field_picture(tmp_path):
    picture = tmp_path / "field.png"
    run_headless("--seed", 6, "--generations", 2, "--png-field", picture, *set_options(QUICK))
    world = minebots.World(minebots.Settings().replace(**QUICK), 6)
    world.run_generations(2)
    rendered = world.render()
    assert (rendered.shape, rendered.dtype) == ((400, 400, 3), np.uint8)
    assert np.array_equal(rendered, np.asarray(Image.open(picture).convert("RGB")))


def test_the_graph_is_the_headless_one_and_no_picture_loads_qt(tmp_path):
    picture = tmp_path / "graph.png"
    run_headless("--seed", 6, "--generations", 2, "--png-graph", picture, *set_options(QUICK))
    world = minebots.World(minebots.Settings().replace(**QUICK), 6)
    world.run_generations(2)
    assert np.array_equal(world.render(view="graph"), np.asarray(Image.open(picture).convert("RGB")))
    with_legend = world.render(legend=True, caption=True)
    assert not np.array_equal(with_legend, world.render())
    assert "libQt" not in pathlib.Path("/proc/self/maps").read_text()
    with pytest.raises(ValueError, match="view is \"chart\"; it can be field or graph"):
        world.render(view="chart")


@pytest.mark.parametrize("call, message", [(lambda world: world.step(-1), "frames must be 0 or more"),
                                           (lambda world: world.run_generations(-2), "generations must be 0 or more")])
def test_negative_counts_are_refused(quick, call, message):
    with pytest.raises(ValueError, match=message):
        call(minebots.World(quick, 1))


@pytest.mark.parametrize("call, builtin, message", [
    (lambda: minebots.World(minebots.Settings(), "1"), TypeError, "the seed must be a whole number .*, not str '1'"),
    (lambda: minebots.World(minebots.Settings(), -1), ValueError, r"the seed must be a whole number from 0 to 2\*\*64 - 1, or None, not int -1"),
    (lambda: minebots.World(minebots.Settings(), 2 ** 64), ValueError, "the seed must be a whole number from 0"),
    (lambda: minebots.World({"iNumMines": 3}), TypeError, "the settings must be minebots.Settings, not dict"),
    (lambda: minebots.World().step(2.5), TypeError, "the number of frames must be a whole number, not float 2.5"),
    (lambda: minebots.World().run_generations(1, progress="yes"), TypeError, "progress must be True or False"),
    (lambda: minebots.World().evaluate(np.zeros((2, 3))), ValueError, r"evaluate needs weights of shape \(30, "),
    (lambda: minebots.World().evaluate("weights"), TypeError, "the weights must be an array of numbers"),
    (lambda: minebots.World().evaluate(np.zeros((30, 44), complex)), TypeError, "the weights must be an array of real numbers"),
    (lambda: minebots.World.load(None), TypeError, "the checkpoint's path must be a path"),
    (lambda: minebots.Settings.from_text(None), TypeError, "the settings text must be text, not NoneType None"),
    (lambda: minebots.Settings()[3], TypeError, "a setting's key must be text, not int 3"),
    (lambda: minebots.Settings()["iNumMine"], KeyError, "did you mean iNumMines"),
    (lambda: minebots.batch(minebots.Settings(), 5), TypeError, "the seeds must be whole numbers, not int"),
    (lambda: minebots.batch(minebots.Settings(), [1], generations=-1), ValueError, "generations must be 0 or more, not -1"),
    (lambda: minebots.World(minebots.Settings(), 1, "avx"), TypeError, r"^World\(settings: .*\) does not take \(<Settings>, 1, 'avx'\)$"),
    (lambda: minebots.World(sed=3), TypeError, r"\) does not take \(sed=3\)$"),
    (lambda: minebots.World().step(frame=3), TypeError, r"^World.step\(frames: .* = 1\) does not take \(frame=3\)$"),
    (lambda: minebots.World().run_generations(), TypeError, r"^World.run_generations\(n: .*, progress: bool = False\) does not take \(\)$"),
    (lambda: minebots.Settings.load(), TypeError, r"^Settings.load\(path: .*\) does not take \(\)$"),
    (lambda: minebots.Settings().replace("iNumMines", 3), TypeError, r"^Settings.replace\(\*\*kwargs\) does not take"),
])
def test_a_wrong_argument_is_a_minebots_error_of_the_builtin_class(call, builtin, message):
    with pytest.raises(minebots.Error, match=message) as raised:
        call()
    assert isinstance(raised.value, builtin)
    assert "incompatible" not in str(raised.value)


def test_a_seed_left_out_is_drawn_and_repeats_the_world(quick):
    drawn = minebots.World(quick)
    again = minebots.World(quick, drawn.seed)
    drawn.run_generations(1)
    again.run_generations(1)
    assert drawn.state_hash() == again.state_hash()
    assert minebots.World(quick).seed != minebots.World(quick).seed


def test_an_unknown_kernel_is_refused(quick):
    with pytest.raises(minebots.Error, match="mmx"):
        minebots.World(quick, 1, kernel="mmx")
