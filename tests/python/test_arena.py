import concurrent.futures
import importlib
import importlib.metadata
import json
import multiprocessing
import os
import pathlib
import pickle
import signal
import subprocess
import sys
import time

import numpy as np
import pytest

import minebots
from minebots import _arena, optimizers
from conftest import QUICK, headless_error, run_headless, set_options, statistics_csv

SEEDS = [1, 2]


class Drift:
    """An optimiser of one's own: numpy draws about the best candidate so far, counting what it is told."""

    def __init__(self):
        self.told = 0

    def start(self, sweepers, weights, generations, seed):
        self.draws = np.random.default_rng(seed)
        self.shape, self.centre = (sweepers, weights), np.zeros(weights)

    def ask(self):
        self.asked = self.centre + self.draws.normal(scale=0.5, size=self.shape)
        return self.asked

    def tell(self, fitness):
        self.told += len(fitness)
        self.centre = self.asked[int(np.argmax(fitness))]

    def state(self):
        return self.draws, self.centre, self.told

    def restore(self, state):
        self.draws, self.centre, self.told = state


class OnOneThread(Drift):
    """Drift that refuses to go on where numpy's linear algebra may take more than one thread."""

    def ask(self):
        from threadpoolctl import threadpool_info

        threads = {info["num_threads"] for info in threadpool_info() if info["user_api"] == "blas"}
        if threads - {1}:
            raise RuntimeError(f"linear algebra on {sorted(threads)} threads")
        return super().ask()


class Forgetful(Drift):
    """Drift without state() and restore(): it cannot go on after a stop."""

    state = None
    restore = None


class StoppingDrift(Drift):
    """Drift, which stops the batch as Ctrl+C does when asked for its second generation."""

    def ask(self):
        if self.told:
            raise KeyboardInterrupt
        return super().ask()


class StoppingForgetful(StoppingDrift, Forgetful):
    pass


def still_weights(shape):
    return np.random.default_rng(7).normal(size=shape)


class Still:
    """Asks the same weights every generation, whatever it is told."""

    def start(self, sweepers, weights, generations, seed):
        self.weights = still_weights((sweepers, weights))

    def ask(self):
        return self.weights

    def tell(self, fitness):
        pass


def files(folder):
    return {name: (folder / name).read_bytes() for name in ("manifest.json", "summary.csv", "ranking.csv")}


def validate_manifest(folder):
    schemas = pathlib.Path(__file__).parents[1] / "schemas"
    if subprocess.run(["/usr/bin/python3", "-c", "import jsonschema"], capture_output=True).returncode == 0:
        subprocess.run(["/usr/bin/python3", schemas / "validate.py", schemas.parents[1] / "schemas", "manifest.schema.json",
                        folder / "manifest.json"], check=True)


def test_the_ga_is_the_headless_run_and_every_contender_evaluates_as_often(quick, tmp_path):
    summary = minebots.batch(quick, SEEDS, optimizers={"ga": optimizers.GeneticAlgorithm(), "drift": Drift()},
                             generations=3, out=tmp_path / "out")
    for seed in SEEDS:
        headless = run_headless("--seed", seed, "--generations", 3, *set_options(QUICK))
        assert (tmp_path / "out" / "runs" / f"contender=ga,seed={seed}.csv").read_bytes() == headless
    assert list(summary.columns[:3]) == ["contender", "generation", "runs"]
    assert list(summary["contender"].unique()) == ["ga", "drift"]
    manifest = json.loads((tmp_path / "out" / "manifest.json").read_text())
    validate_manifest(tmp_path / "out")
    assert manifest["program"] == "minebots.arena"
    assert "same_fields" not in manifest and "alone" not in manifest
    assert [(one["name"], one["library"], one["version"], one["evaluations_per_generation"])
            for one in manifest["contenders"]] == [("ga", "minebots", minebots.__version__, 12), ("drift", "test_arena", "", 12)]
    assert [run["name"] for run in manifest["runs"]] == ["contender=ga,seed=1", "contender=ga,seed=2",
                                                         "contender=drift,seed=1", "contender=drift,seed=2"]
    state = (tmp_path / "out" / "checkpoints" / "contender=drift,seed=2.state").read_bytes()
    assert pickle.loads(state)[2] == 12 * 3


@pytest.mark.parametrize("fair", [{}, {"same_fields": True, "alone": True}], ids=["own fields", "same fields alone"])
def test_the_files_are_the_same_with_one_job_two_an_executor_and_after_summarize(quick, tmp_path, fair):
    # In a process of its own too, a run keeps numpy's linear algebra to one thread.
    contenders = {"ga": optimizers.GeneticAlgorithm(dMutationRate=0.2), "drift": OnOneThread()}
    made = []
    processes = concurrent.futures.ProcessPoolExecutor(2, mp_context=multiprocessing.get_context("spawn"))
    for name, jobs, executor in (("one", 1, None), ("two", 2, None), ("threads", None, concurrent.futures.ThreadPoolExecutor(2)),
                                 ("processes", None, processes)):
        minebots.batch(quick, SEEDS, optimizers=contenders, generations=2, jobs=jobs, executor=executor, out=tmp_path / name,
                       **fair)
        made.append(files(tmp_path / name))
    processes.shutdown()
    assert all(folder == made[0] for folder in made)
    ranking = made[0]["ranking.csv"].decode()
    assert ranking.startswith("rank,contender,generation,runs,best_mean,best_sd,ci95_low,ci95_high,p_value"
                              + (",paired_p_value\n" if fair else "\n"))
    run_headless("summarize", tmp_path / "one")
    assert files(tmp_path / "one") == made[0]
    # The headless program summarizes an arena's batch, but runs none of it.
    assert "python -m minebots.arena goes on with it" in headless_error("--seeds", "1-2", "--generations", 2, "--out",
                                                                         tmp_path / "one")
    assert "is an arena's: python -m minebots.arena runs it" in headless_error(
        "--run-of", tmp_path / "one" / "manifest.json", "--run", "contender=drift,seed=1")


def test_a_same_fields_arena_meets_the_headless_fields_evaluates_alone_and_ranks_by_seed(quick, tmp_path):
    out = tmp_path / "out"
    seeds = [1, 2, 3]
    minebots.batch(quick, seeds, optimizers={"ga": optimizers.GeneticAlgorithm(), "drift": Drift(), "still": Still()},
                   generations=2, same_fields=True, alone=True, out=out)
    for seed in seeds:
        headless = run_headless("--seed", seed, "--generations", 2, "--same-fields", *set_options(QUICK))
        assert (out / "runs" / f"contender=ga,seed={seed}.csv").read_bytes() == headless
        world = minebots.World(quick, seed, same_fields=True)
        for _ in range(2):
            world.evaluate(still_weights(world.weights.shape), alone=True)
        assert (out / "runs" / f"contender=still,seed={seed}.csv").read_bytes() == statistics_csv(world)
    manifest = json.loads((out / "manifest.json").read_text())
    assert (manifest["same_fields"], manifest["alone"]) == (True, True)
    validate_manifest(out)
    ranking = (out / "ranking.csv").read_text().splitlines()
    assert ranking[1].endswith(",,") and all(line.split(",")[-1] for line in ranking[2:])


@pytest.mark.parametrize("made, going_on, message", [
    ({"same_fields": True}, [], "its runs meet the same fields; this batch's would not"),
    ({}, ["--same-fields"], "its runs draw their own fields; this batch's would meet the same"),
    ({"alone": True}, [], "its optimisers' candidates are evaluated alone; this batch's would share a field"),
    ({}, ["--alone"], "its optimisers' candidates share a field; this batch's would be evaluated alone"),
])
def test_going_on_with_other_fields_or_evaluations_is_refused(quick, tmp_path, made, going_on, message):
    minebots.batch(quick, [1], optimizers={"ga": optimizers.GeneticAlgorithm()}, generations=1, out=tmp_path, **made)
    done = subprocess.run([sys.executable, "-m", "minebots.arena", "--seeds", "1", "--optimizers", "ga", "--generations", "1",
                           *going_on, *set_options(QUICK), "--out", tmp_path], capture_output=True)
    assert done.returncode == 1 and message in done.stderr.decode()


def test_the_paired_test_takes_the_seeds_that_both_ran_and_needs_a_spread():
    first = [(1, 10.0), (2, 12.0), (3, 9.0), (4, 11.0)]
    assert _arena._paired_p_value(first, [(4, 10.0), (9, 0.0), (2, 10.0), (3, 8.5), (1, 9.0)]) == pytest.approx(0.03739, abs=1e-5)
    assert _arena._paired_p_value(first, [(seed, value - 1) for seed, value in first]) is None
    assert _arena._paired_p_value(first, [(1, 3.0), (5, 4.0)]) is None


def test_alone_is_refused_without_optimizers(quick):
    with pytest.raises(ValueError, match="alone is for optimizers' candidates"):
        minebots.batch(quick, [1], generations=1, alone=True)


def test_a_stopped_arena_goes_on_to_the_same_files(quick, tmp_path):
    command = [sys.executable, "-m", "minebots.arena", "--seeds", "1-2", "--optimizers", "ga,cmaes", "--generations", "40",
               "--jobs", "2", *set_options(QUICK)]
    pytest.importorskip("cmaes")
    stopped = subprocess.Popen([*command, "--out", tmp_path / "stopped"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    record = tmp_path / "stopped" / "runs" / "contender=cmaes,seed=1.json"
    while not (record.exists() and json.loads(record.read_text())["generations"] >= 2):
        assert stopped.poll() is None, stopped.stderr.read().decode()
        time.sleep(0.01)
    stopped.send_signal(signal.SIGTERM)
    _, errors = stopped.communicate(timeout=60)
    assert stopped.returncode == 130, errors.decode()
    assert "goes on" in errors.decode()
    assert not (tmp_path / "stopped" / "summary.csv").exists()
    for out in "stopped", "whole":
        done = subprocess.run([*command, "--out", tmp_path / out], capture_output=True, timeout=120)
        assert done.returncode == 0, done.stderr.decode()
    assert done.stdout.decode().startswith("Ranking by the mean best fitness of generation 40")
    whole, went_on = files(tmp_path / "whole"), files(tmp_path / "stopped")
    assert json.loads(whole.pop("manifest.json"))["runs"] == json.loads(went_on.pop("manifest.json"))["runs"]
    assert whole == went_on


def test_a_state_is_taken_only_with_its_digest_and_an_optimiser_without_one_runs_again(quick, tmp_path):
    whole, out = tmp_path / "whole", tmp_path / "out"
    minebots.batch(quick, [1], optimizers={"drift": Drift(), "forgetful": Forgetful()}, generations=3, out=whole)
    # Stopped in its second generation, each goes on from the first: drift with its state, forgetful
    # anew. On one job a run that stops the batch lets no other start.
    for stopped in {"drift": StoppingDrift(), "forgetful": Forgetful()}, {"drift": Drift(), "forgetful": StoppingForgetful()}:
        with pytest.raises(KeyboardInterrupt):
            minebots.batch(quick, [1], optimizers=stopped, generations=3, jobs=1, out=out)
    assert [json.loads((out / "runs" / f"contender={name},seed=1.json").read_text())["generations"]
            for name in ("drift", "forgetful")] == [3, 1]
    # A state that its record does not vouch for is never unpickled: the run starts again, to the same rows.
    (out / "checkpoints" / "contender=drift,seed=1.state").write_bytes(pickle.dumps(os.system))
    (out / "runs" / ".contender=drift,seed=1.csv.tmp-1-2").write_text("what a kill left")
    with pytest.warns(RuntimeWarning, match="contender=forgetful,seed=1: Forgetful has no state"):
        minebots.batch(quick, [1], optimizers={"drift": Drift(), "forgetful": Forgetful()}, generations=3, out=out)
    assert files(out) == files(whole)
    assert not list((out / "runs").glob(".*"))
    with pytest.raises(minebots.Error, match="holds another batch"):
        minebots.batch(quick, [1, 2], optimizers={"drift": Drift()}, generations=3, out=out)
    with pytest.raises(minebots.Error, match="holds another batch"):
        minebots.batch(quick, [1, 2], optimizers={"drift": Drift()}, generations=2, out=out)


def test_a_list_of_optimisers_runs_each_under_its_own_name(quick):
    summary = minebots.batch(quick, [1], optimizers=[optimizers.GeneticAlgorithm(), Drift()], generations=1)
    assert list(summary["contender"]) == ["ga", "Drift"]


@pytest.mark.parametrize("given, message", [
    ({"bad": object()}, "the contender bad is no optimiser"),
    ({"bad": Drift}, "the contender bad is a class: give an instance of it"),
    ({"a,b": Drift()}, "a contender's name must be text without , = / or"),
    ([Drift(), Drift()], "two contenders have one name"),
    ({}, "one optimiser at least"),
])
def test_what_is_no_contender_is_refused(quick, given, message):
    with pytest.raises(ValueError, match=message):
        minebots.batch(quick, [1], optimizers=given, generations=1)


@pytest.mark.parametrize("seeds, generations, grid, message", [
    ([1], 0, None, "after 1 generation or more, not 0"),
    ([1, 1], 1, None, "a seed comes twice"),
    ([1], 1, {"dMutationRate": [0.1]}, "a grid and optimizers exclude each other"),
])
def test_a_batch_of_contenders_that_cannot_be_ranked_is_refused(quick, seeds, generations, grid, message):
    with pytest.raises(ValueError, match=message):
        minebots.batch(quick, seeds, grid=grid, optimizers=[Drift()], generations=generations)


def test_a_candidate_of_the_wrong_shape_fails_its_run(quick):
    class Short(Drift):
        def ask(self):
            return super().ask()[1:]

    with pytest.raises(minebots.Error, match=r"contender=short,seed=2: evaluate needs weights of shape \(12, 44\)"):
        minebots.batch(quick, [2], optimizers={"short": Short()}, generations=1)


ADAPTORS = [("cma", optimizers.CMA(sigma=0.5)), ("cmaes", optimizers.CMAES(sigma=0.5)),
            ("nevergrad", optimizers.Nevergrad("OnePlusOne")), ("deap", optimizers.DEAPCMA(sigma=0.5))]


@pytest.mark.parametrize("module, adaptor", ADAPTORS, ids=[module for module, _ in ADAPTORS])
def test_an_adaptor_is_seeded_apart_and_goes_on_from_its_state(quick, module, adaptor):
    pytest.importorskip(module)
    world = minebots.World(quick, 3)
    shape = world.weights.shape

    def started(seed, state=None):
        return optimizers.started(adaptor, *shape, 2, seed, state)

    one, again, other = started(5), started(5), started(6)
    asked = one.ask()
    assert asked.shape == shape
    assert np.array_equal(asked, again.ask()) and not np.array_equal(asked, other.ask())
    one.tell(world.evaluate(asked))
    gone_on = started(5, pickle.dumps(one.state()))
    for _ in range(2):  # a library's own pickle may lose what only a later generation shows
        asked = one.ask()
        assert np.array_equal(asked, gone_on.ask())
        fitness = world.evaluate(asked)
        one.tell(fitness)
        gone_on.tell(fitness)
    assert adaptor.version == importlib.metadata.version(adaptor.package)


def test_a_missing_library_is_named_with_its_pip_command(monkeypatch):
    real = importlib.import_module
    monkeypatch.setattr(importlib, "import_module",
                        lambda name: (_ for _ in ()).throw(ImportError()) if name.startswith("nevergrad") else real(name))
    with pytest.raises(optimizers.MissingLibrary, match="needs the package nevergrad: pip install nevergrad"):
        optimizers.started(optimizers.Nevergrad(), 12, 44, 1, 1)


def test_a_state_of_another_library_version_is_refused():
    adaptor = optimizers.CMAES()
    pytest.importorskip("cmaes")
    running = optimizers.started(adaptor, 4, 3, 1, 1)
    package, version, held = pickle.loads(running.state())
    with pytest.raises(minebots.Error, match=f"stopped with cmaes 0.0, not cmaes {version}"):
        running.restore(pickle.dumps((package, "0.0", held)))
