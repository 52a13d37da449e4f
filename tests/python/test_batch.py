import concurrent.futures
import multiprocessing
import os
import signal
import threading

import pandas
import pytest

import minebots
from minebots._batch import read_summary
from conftest import QUICK, headless_error, run_headless, set_options

GRID = {"dMutationRate": [0.05, 0.2], "iNumElite": ["2", "0x4"]}


def executors():
    yield None
    yield concurrent.futures.ThreadPoolExecutor(2)
    # Another process, as on another machine: the settings travel pickled.
    yield concurrent.futures.ProcessPoolExecutor(2, mp_context=multiprocessing.get_context("spawn"))


@pytest.fixture(scope="module")
def headless_summary(tmp_path_factory):
    folder = tmp_path_factory.mktemp("batch") / "out"
    grid = [option for key, values in GRID.items() for option in ("--grid", f"{key}={','.join(map(str, values))}")]
    run_headless("--seeds", "1-3", *grid, "--generations", 3, "--out", folder, *set_options(QUICK))
    return read_summary(folder / "summary.csv")


@pytest.mark.parametrize("executor", list(executors()), ids=["threads", "thread_pool", "process_pool"])
def test_a_batch_is_the_headless_batchs_summary(quick, headless_summary, executor):
    summary = minebots.batch(quick, [1, 2, 3], grid=GRID, generations=3, executor=executor)
    if executor:
        executor.shutdown()
    assert list(summary.columns) == ["dMutationRate", "iNumElite", "generation", "runs", "best_mean", "best_sd", "best_min",
                                     "best_max", "average_mean", "average_sd", "average_min", "average_max"]
    assert len(summary) == 4 * 3
    pandas.testing.assert_frame_equal(summary, headless_summary, check_exact=True)


@pytest.mark.parametrize("executor", [None, concurrent.futures.ThreadPoolExecutor(2)], ids=["threads", "thread_pool"])
def test_a_failed_run_fails_the_batch_naming_it(quick, executor):
    with pytest.raises(minebots.Error, match="iNumSweepers=0,seed=2: iNumSweepers is 0"):
        minebots.batch(quick, [2], grid={"iNumSweepers": [5, 0]}, generations=1, executor=executor)


def test_a_grid_value_that_cannot_be_read_is_refused_before_any_run(quick):
    with pytest.raises(minebots.SettingsError, match="dMutationRate=fast"):
        minebots.batch(quick, [1], grid={"dMutationRate": ["fast"]}, executor=concurrent.futures.ThreadPoolExecutor(1))


def test_jobs_and_an_executor_exclude_each_other(quick):
    with pytest.raises(ValueError, match="jobs"):
        minebots.batch(quick, [1], jobs=2, executor=concurrent.futures.ThreadPoolExecutor(1))


# The command line's rules for --seeds and --grid, which the headless program refuses as well.
@pytest.mark.parametrize("seeds, grid, message, arguments", [
    ([1, 2, 1], None, "the seed 1 comes twice", ["--seeds", "1,2,1"]),
    ([1], {"dMutationRate": []}, "the grid gives dMutationRate no values", ["--seeds", "1", "--grid", "dMutationRate="]),
    ([1], {"dMutationRate": [0.1, 0.1]}, "the value 0.1 twice", ["--seeds", "1", "--grid", "dMutationRate=0.1,0.1"]),
    ([1], {"dMutationRate": [0.1], "dmutationrate": [0.2]}, "the grid gives dMutationRate twice",
     ["--seeds", "1", "--grid", "dMutationRate=0.1", "--grid", "dmutationrate=0.2"]),
])
def test_a_plan_keeps_the_command_lines_rules(quick, tmp_path, seeds, grid, message, arguments):
    with pytest.raises(minebots.ArgumentValueError, match=message):
        minebots.batch(quick, seeds, grid=grid, generations=1)
    headless_error(*arguments, "--out", tmp_path / "out", "--generations", 1)


class Meddling(concurrent.futures.ThreadPoolExecutor):
    """Runs each run and hands back what `meddle` makes of its result."""

    def __init__(self, meddle):
        super().__init__(1)
        self.meddle = meddle

    def submit(self, function, *arguments, **keywords):
        done = concurrent.futures.Future()
        done.set_result(self.meddle(super().submit(function, *arguments, **keywords).result()))
        return done


@pytest.mark.parametrize("meddle, message", [
    (lambda result: result[2:], r"is not \(name, seed, best, average\)"),
    (lambda result: ("dMutationRate=0.2,seed=1", *result[1:]), "is of another run, 'dMutationRate=0.2,seed=1'"),
    (lambda result: (result[0], 7, *result[2:]), "is of another run, .* of seed 7"),
    (lambda result: (*result[:2], result[2][:1], result[3]), r"holds a history of shape \(1,\), not \(2,\)"),
])
def test_an_executors_result_must_be_its_runs_whole_result(quick, meddle, message):
    with Meddling(meddle) as executor, pytest.raises(minebots.Error, match="^dMutationRate=0.1,seed=1: the executor.s result " + message):
        minebots.batch(quick, [1], grid={"dMutationRate": [0.1, 0.2]}, generations=2, executor=executor)


def test_ctrl_c_stops_a_batch(quick):
    # Sent at once, the signal lands before or inside the batch; either way the batch ends.
    with pytest.raises(KeyboardInterrupt):
        threading.Thread(target=os.kill, args=(os.getpid(), signal.SIGINT)).start()
        minebots.batch(quick, [1, 2], generations=10 ** 9, jobs=2)


@pytest.mark.parametrize("executor", [None, concurrent.futures.ThreadPoolExecutor(2)], ids=["threads", "thread_pool"])
def test_a_batch_of_same_fields_is_the_headless_batchs_summary(quick, tmp_path, executor):
    folder = tmp_path / "out"
    run_headless("--seeds", "1-2", "--grid", "dMutationRate=0.05,0.2", "--generations", 2, "--same-fields", "--out", folder,
                 *set_options(QUICK))
    summary = minebots.batch(quick, [1, 2], grid={"dMutationRate": [0.05, 0.2]}, generations=2, executor=executor,
                             same_fields=True)
    pandas.testing.assert_frame_equal(summary, read_summary(folder / "summary.csv"), check_exact=True)
    own = minebots.batch(quick, [1, 2], grid={"dMutationRate": [0.05, 0.2]}, generations=2)
    assert not summary.equals(own)
