"""Batches of runs: every combination of grid values and seeds, summarized as summary.csv is."""

import concurrent.futures
import io

from minebots import _core
from minebots._errors import Error


def _axes(grid):
    """The grid as (key, values as text) pairs: numbers in their shortest exact form, text as given."""
    pairs = grid.items() if hasattr(grid, "items") else (grid or ())
    return [(key, [value if isinstance(value, str) else str(value) for value in values]) for key, values in pairs]


def _run(settings, seeds, axes, run, generations):
    """One run of the batch, on whatever worker an executor chose; the plan travels as its parts."""
    return _core.run_one(_core.BatchPlan(settings, seeds, axes), run, generations)


def _gather(futures, names):
    """The results in run order. After a failure the runs not yet started are cancelled, and once
    the running ones end the first failure in run order is raised, as the batch's own threads raise it."""
    try:
        return [future.result() for future in futures]
    except BaseException as stopped:
        for future in futures:
            future.cancel()
        if not isinstance(stopped, Exception):  # Ctrl+C: at once
            raise
        concurrent.futures.wait(futures)
        name, failure = next((name, future.exception()) for name, future in zip(names, futures)
                             if not future.cancelled() and future.exception() is not None)
        if isinstance(failure, Error):
            raise Error(f"{name}: {failure}") from failure
        raise failure


def batch(settings, seeds, grid=None, generations=100, jobs=None, executor=None):
    """Runs every combination of grid values (a dict of key: values, keys and values in order)
    and seeds (innermost), and returns summary.csv of minebots-headless as a pandas DataFrame.

    The runs go on `jobs` threads (None: one per core), or on any concurrent.futures.Executor,
    such as a dask.distributed client's get_executor() or mpi4py's MPIPoolExecutor; the result
    is the same.
    """
    seeds = list(seeds)
    axes = _axes(grid)
    plan = _core.BatchPlan(settings, seeds, axes)
    if executor is None:
        histories = _core.run_batch(plan, generations, jobs or 0)
    elif jobs is not None:
        raise ValueError("jobs is for the batch's own threads: an executor sets its own workers")
    else:
        runs = range(len(plan.names))
        histories = _gather([executor.submit(_run, settings, seeds, axes, run, generations) for run in runs], plan.names)
    return read_summary(io.StringIO(plan.summary_csv(histories)))


def read_summary(source):
    """summary.csv as a DataFrame whose numbers are the written doubles exactly: pandas before 3
    needs its round-trip parser for that, and 3, whose default is exact, deprecates it."""
    import pandas

    exact = {"float_precision": "round_trip"} if int(pandas.__version__.split(".")[0]) < 3 else {}
    return pandas.read_csv(source, **exact)
