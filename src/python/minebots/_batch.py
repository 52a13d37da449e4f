"""Batches of runs: every combination of grid values and seeds, summarized as summary.csv is."""

from __future__ import annotations

import concurrent.futures
import io
import operator

import numpy
from typing import TYPE_CHECKING, Any, Iterable, List, Mapping, Optional, Tuple, Union

from minebots import _core
from minebots._errors import ArgumentTypeError, ArgumentValueError, Error

if TYPE_CHECKING:
    import pandas

Grid = Union[Mapping[str, Iterable[Any]], Iterable[Tuple[str, Iterable[Any]]], None]


def _count(value: int, name: str) -> int:
    """A count as the module's own calls take it: a whole number, 0 or more."""
    try:
        count = operator.index(value)
    except TypeError:
        raise ArgumentTypeError(f"{name} must be a whole number, not {type(value).__name__} {value!r}") from None
    if count < 0:
        raise ArgumentValueError(f"{name} must be 0 or more, not {count}")
    return count


def _axes(grid: Grid) -> List[Tuple[str, List[str]]]:
    """The grid as (key, values as text) pairs: numbers in their shortest exact form, text as given."""
    pairs = grid.items() if isinstance(grid, Mapping) else (grid or ())
    return [(key, [value if isinstance(value, str) else str(value) for value in values]) for key, values in pairs]


def _run(settings: _core.Settings, seeds: List[int], axes: List[Tuple[str, List[str]]], run: int,
         generations: int, same_fields: bool = False) -> Tuple[str, int, Any, Any]:
    """One run of the batch, on whatever worker an executor chose; the plan travels as its parts.
    The result names its run and seed, so that the batch can tell it from another's."""
    plan = _core.BatchPlan(settings, seeds, axes, same_fields)
    best, average = _core.run_one(plan, run, generations)
    return plan.names[run], seeds[run % len(seeds)], best, average


def _checked(result: Any, name: str, seed: int, generations: int) -> Tuple[Any, Any]:
    """The (best, average) of an executor's result for run `name`, which must be that run's whole result."""
    try:
        given_name, given_seed, best, average = result
    except (TypeError, ValueError):
        raise Error(f"{name}: the executor's result is not (name, seed, best, average) of a run") from None
    if given_name != name or given_seed != seed:
        raise Error(f"{name}: the executor's result is of another run, {given_name!r} of seed {given_seed!r}")
    for history in best, average:
        if numpy.shape(history) != (generations,):
            raise Error(f"{name}: the executor's result holds a history of shape {numpy.shape(history)}, not "
                        f"({generations},)")
    return best, average


def _gather(futures: List["concurrent.futures.Future[Tuple[str, int, Any, Any]]"], names: List[str], seeds: List[int],
            generations: int) -> List[Tuple[Any, Any]]:
    """The results in run order. After a failure the runs not yet started are cancelled, and once
    the running ones end the first failure in run order is raised, as the batch's own threads raise it."""
    try:
        results = [future.result() for future in futures]
    except BaseException as stopped:
        for future in futures:
            future.cancel()
        if not isinstance(stopped, Exception):  # Ctrl+C: at once
            raise
        concurrent.futures.wait(futures)
        name, failure = next((name, future.exception()) for name, future in zip(names, futures)
                             if not future.cancelled() and future.exception() is not None)
        assert failure is not None  # the generator above passes only failed runs
        if isinstance(failure, Error):
            raise Error(f"{name}: {failure}") from failure
        raise failure
    return [_checked(result, name, seeds[run % len(seeds)], generations)
            for run, (name, result) in enumerate(zip(names, results))]


def batch(settings: _core.Settings, seeds: Iterable[int], grid: Grid = None, generations: int = 100,
          jobs: Optional[int] = None, executor: Optional[concurrent.futures.Executor] = None,
          same_fields: bool = False, optimizers: Union[Mapping[str, Any], Iterable[Any], None] = None,
          out: Any = None, alone: bool = False) -> pandas.DataFrame:
    """Runs every combination of grid values (a dict of key: values, keys and values in order)
    and seeds (innermost), and returns summary.csv of minebots-headless as a pandas DataFrame.

    With optimizers, a dict of a contender's name: its optimiser (minebots.optimizers), or a list
    of optimisers each under its own name (an outside class's: its class name), the batch
    runs every contender on every seed instead of a grid, with the same evaluations each, and its
    summary has the contender as its first column; out, a folder, then keeps every run's files,
    checkpoints and optimiser states, goes on with them after a stop, and gets summary.csv,
    summary.png and ranking.csv at the end (minebots[arena]).

    The runs go on `jobs` threads (None: one per core of the process's CPU mask), or on any
    concurrent.futures.Executor, such as a dask.distributed client's get_executor() or mpi4py's
    MPIPoolExecutor; the result is the same. An executor's result must be its run's whole result:
    otherwise Error names the run. Ctrl+C stops the batch.

    With same_fields, every run draws its fields from its seed and generation (World's
    same_fields), so the runs of one seed meet the same fields whatever their grid values: their
    differences pair up by seed; with optimizers too, and the ranking adds the paired test by seed.
    With alone, the outside optimisers' candidates are evaluated each alone (World.evaluate's
    alone) rather than together on one field; the built-in genetic algorithm's loop is unchanged.
    """
    try:
        seeds = list(seeds)
    except TypeError:
        raise ArgumentTypeError(f"the seeds must be whole numbers, not {type(seeds).__name__}") from None
    generations = _count(generations, "the number of generations")
    if optimizers is not None:
        if grid is not None:
            raise ArgumentValueError("a grid and optimizers exclude each other: GeneticAlgorithm(**settings) varies a setting")
        from minebots._arena import arena

        seeds = [_count(seed, "a seed") for seed in seeds]
        return arena(settings, seeds, optimizers, generations, jobs, executor, out, same_fields=same_fields, alone=alone)
    if out is not None:
        raise ArgumentValueError("out keeps the files of optimizers' batches; minebots-headless --out keeps a grid's")
    if alone:
        raise ArgumentValueError("alone is for optimizers' candidates: the built-in genetic algorithm breeds in its own loop")
    axes = _axes(grid)
    plan = _core.BatchPlan(settings, seeds, axes, same_fields)
    if executor is None:
        histories = _core.run_batch(plan, generations, 0 if jobs is None else _count(jobs, "the number of jobs"))
    elif jobs is not None:
        raise ArgumentValueError("jobs is for the batch's own threads: an executor sets its own workers")
    else:
        runs = range(len(plan.names))
        futures = [executor.submit(_run, settings, seeds, axes, run, generations, same_fields) for run in runs]
        histories = _gather(futures, plan.names, seeds, generations)
    return read_summary(io.StringIO(plan.summary_csv(histories)))


def read_summary(source: Any) -> pandas.DataFrame:
    """summary.csv as a DataFrame whose numbers are the written doubles exactly: pandas before 3
    needs its round-trip parser for that, and 3, whose default is exact, deprecates it."""
    import pandas

    exact = {"float_precision": "round_trip"} if int(pandas.__version__.split(".")[0]) < 3 else {}
    return pandas.read_csv(source, **exact)
