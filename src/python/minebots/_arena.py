"""The arena: optimisers as contenders of a batch, each run on every seed with the same budget, in a
batch's folder that minebots-headless summarize reads too."""

from __future__ import annotations

import concurrent.futures
import hashlib
import io
import json
import os
import pathlib
import pickle
import sys
import threading
import zlib
from typing import Any, Dict, List, Mapping, Optional, Sequence, Tuple

import numpy

from minebots import _core, optimizers as _optimizers
from minebots._errors import ArgumentValueError, Error

Path = Any  # str or os.PathLike
RUN_HEADER = "generation,best_fitness,average_fitness\n"


def _number(value: float) -> str:
    """A number as the programs write it: shortest exact form, whole numbers without a point."""
    return str(int(value)) if float(value).is_integer() else repr(float(value))


def rows_text(best: Sequence[float], average: Sequence[float]) -> str:
    """A run's statistics CSV, as minebots-headless writes it."""
    return RUN_HEADER + "".join(f"{generation},{_number(b)},{_number(a)}\n"
                                for generation, (b, a) in enumerate(zip(best, average), 1))


def _digest(text: bytes) -> str:
    """FNV-1a of the bytes, as the run records of minebots-headless hold it."""
    value = 0xCBF29CE484222325
    for byte in text:
        value = ((value ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return f"{value:016x}"


class Contender:
    """One optimiser of the arena under its name, with the seed that its runs' generators grow from."""

    def __init__(self, name: str, optimizer: Any) -> None:
        self.name = name
        self.optimizer = optimizer
        self.library, self.version, self.options = _optimizers.describe(optimizer)
        # Its own seed follows from its name alone: adding a contender changes no other's draws.
        self.seed = zlib.crc32(name.encode())

    @property
    def builtin(self) -> bool:
        return isinstance(self.optimizer, _optimizers.GeneticAlgorithm)

    def settings(self, base: _core.Settings) -> _core.Settings:
        return base.replace(**self.optimizer.settings) if self.builtin else base

    def run_seed(self, seed: int) -> int:
        """The seed of its generator in the run of this seed."""
        return int(numpy.random.SeedSequence([seed, self.seed]).generate_state(1)[0])

    def record(self, evaluations: int) -> Dict[str, Any]:
        return {"name": self.name, "library": self.library, "version": self.version,
                "options": {key: value if isinstance(value, (int, float, str, bool)) or value is None else repr(value)
                            for key, value in self.options.items()},
                "seed": self.seed, "evaluations_per_generation": evaluations}


def contenders_of(optimizers: Mapping[str, Any]) -> List[Contender]:
    if not isinstance(optimizers, Mapping) or not optimizers:
        raise ArgumentValueError("optimizers must be a dict of a contender's name: its optimiser, with one at least")
    contenders = []
    for name, optimizer in optimizers.items():
        if not isinstance(name, str) or not name or any(character in name for character in ",=/\\\n"):
            raise ArgumentValueError(f"a contender's name must be text without , = / or \\, not {name!r}")
        if not (isinstance(optimizer, _optimizers.GeneticAlgorithm) or isinstance(optimizer, _optimizers.Optimizer)):
            raise ArgumentValueError(f"the contender {name} is no optimiser: it needs ask() and tell(fitness)")
        contenders.append(Contender(name, optimizer))
    return contenders


class _Run:
    """One contender on one seed, in the arena's folder or none; it goes on from its checkpoint
    and its optimiser's state where the folder holds them and its record vouches for them."""

    def __init__(self, settings: _core.Settings, contender: Contender, seed: int, generations: int,
                 folder: Optional[pathlib.Path], stop: Optional[threading.Event]) -> None:
        self.settings = contender.settings(settings)
        self.contender, self.seed, self.generations = contender, seed, generations
        self.name = f"contender={contender.name},seed={seed}"
        self.folder, self.stop = folder, stop

    def _path(self, room: str, suffix: str) -> pathlib.Path:
        assert self.folder is not None
        return self.folder / room / f"{self.name}{suffix}"

    def _went_on(self) -> Tuple[Optional[_core.World], Optional[bytes]]:
        """The world and the optimiser's state to go on from, when its record vouches for both."""
        if self.folder is None:
            return None, None
        try:
            record = json.loads(self._path("runs", ".json").read_text())
            world = _core.World.load(self._path("checkpoints", ".json"))
        except (OSError, ValueError, Error):
            return None, None
        if record.get("run") != self.name or world.generation != record.get("generations") or world.seed != self.seed:
            return None, None
        if rows_text(*world.history).encode() != self._path("runs", ".csv").read_bytes():
            return None, None
        if self.contender.builtin:
            return world, None
        state_path = self._path("checkpoints", ".state")
        # A pickle runs code: only the one whose digest the batch's own record holds is loaded.
        if not state_path.exists() or hashlib.sha256(state_path.read_bytes()).hexdigest() != record.get("state_digest"):
            return None, None
        return world, state_path.read_bytes()

    def __call__(self) -> Tuple[str, int, Any, Any, int]:
        world, state = self._went_on()
        if state is None and world is not None and not self.contender.builtin:
            world = None
        if world is None:
            world, state = _core.World(self.settings, self.seed), None
        sweepers, weights = world.weights.shape
        optimizer = None
        if not self.contender.builtin:
            try:
                optimizer = _optimizers.started(self.contender.optimizer, sweepers, weights, self.generations,
                                                self.contender.run_seed(self.seed), state)
            except Error:
                raise
            except Exception as failure:
                raise Error(f"{self.name}: the optimiser did not start: {failure}") from failure
        evaluations = sweepers * world.generation
        while world.generation < self.generations and not (self.stop and self.stop.is_set()):
            if optimizer is None:
                world.run_generations(1)
                evaluations += sweepers
            else:
                asked = optimizer.ask()
                optimizer.tell(world.evaluate(asked))
                evaluations += len(asked)
        best, average = world.history
        if self.folder is not None:
            self._keep(world, optimizer)
        return self.name, self.seed, best, average, evaluations

    def _keep(self, world: _core.World, optimizer: Any) -> None:
        """Its rows, its checkpoint and its optimiser's state, and last the record that vouches for them."""
        rows = rows_text(*world.history).encode()
        _write(self._path("runs", ".csv"), rows)
        world.save(self._path("checkpoints", ".json"))
        state_digest = None
        if optimizer is not None and _optimizers.can_go_on(optimizer):
            state = pickle.dumps(optimizer.state())
            _write(self._path("checkpoints", ".state"), state)
            state_digest = hashlib.sha256(state).hexdigest()
        _write(self._path("runs", ".json"), run_record(self, world.generation, rows, state_digest).encode())


def run_record(run: _Run, generations: int, rows: bytes, state_digest: Optional[str]) -> str:
    """The record beside a run's file, as minebots-headless writes and checks it."""
    record: Dict[str, Any] = {"format": "minebots-run-record", "version": 2, "run": run.name, "seed": run.seed,
                              "generations": generations, "settings": run.settings.as_dict(),
                              "file": f"runs/{run.name}.csv", "file_digest": _digest(rows),
                              "contender": run.contender.name}
    if state_digest is not None:
        record["state_digest"] = state_digest
    return json.dumps(record, indent=1, ensure_ascii=False) + "\n"


def _write(path: pathlib.Path, data: bytes) -> None:
    """The whole file or none: written beside it, then moved over it."""
    temporary = path.with_name(f".{path.name}.tmp-{os.getpid()}-{threading.get_ident()}")
    temporary.write_bytes(data)
    os.replace(temporary, path)


def _own_executor(jobs: Optional[int]) -> concurrent.futures.Executor:
    if jobs is None:
        jobs = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 1)
    return concurrent.futures.ThreadPoolExecutor(max(1, jobs))


def _results(futures: List["concurrent.futures.Future[Any]"], runs: List[_Run],
             stop: Optional[threading.Event]) -> List[Tuple[Any, Any, int]]:
    """(best, average, evaluations) of every run in run order. Ctrl+C stops the runs after their
    generation, which keep what they reached, and is raised; a failure is raised naming its run."""
    try:
        results = [future.result() for future in futures]
    except KeyboardInterrupt:
        if stop is not None:
            stop.set()
        for future in futures:
            future.cancel()
        concurrent.futures.wait(futures)
        raise
    except Error as failure:
        for future in futures:
            future.cancel()
        concurrent.futures.wait(futures)
        failed = next(run for run, future in zip(runs, futures) if future.done() and not future.cancelled()
                      and future.exception() is failure)
        raise Error(f"{failed.name}: {failure}") from failure
    checked = []
    for run, result in zip(runs, results):
        try:
            name, seed, best, average, evaluations = result
        except (TypeError, ValueError):
            raise Error(f"{run.name}: the executor's result is not that of a run") from None
        if (name, seed) != (run.name, run.seed) or numpy.shape(best) != (run.generations,):
            raise Error(f"{run.name}: the executor's result is of another run, or not whole")
        checked.append((best, average, evaluations))
    return checked


def summary_csv(settings: _core.Settings, seeds: List[int], contenders: List[Contender],
                histories: List[Tuple[Any, Any]]) -> str:
    """summary.csv with the contender as its first column, each contender's rows as a batch's of one configuration."""
    plan = _core.BatchPlan(settings, seeds, [])
    text = ""
    for c, contender in enumerate(contenders):
        own = plan.summary_csv(histories[c * len(seeds):(c + 1) * len(seeds)]).splitlines(keepends=True)
        if c == 0:
            text += "contender," + own[0]
        text += "".join(f"{contender.name},{line}" for line in own[1:])
    return text


def _significant(value: float) -> str:
    """Four significant digits, as the ranking of minebots-headless prints them."""
    return f"{value:.4g}"


def ranking(summary: Any) -> List[Dict[str, Any]]:
    """The contenders by the mean best fitness of the last generation, highest first (equal means
    keep their order), with the 95 % confidence interval by Student's t and Welch's p against the first."""
    from scipy import stats

    last = summary[summary["generation"] == summary["generation"].max()]
    ranks = []
    for row in last.itertuples(index=False):
        mean, sd, runs = float(row.best_mean), float(row.best_sd), int(row.runs)
        half = stats.t.ppf(0.975, runs - 1) * sd / runs ** 0.5 if runs > 1 and sd > 0 else 0.0
        ranks.append({"contender": row.contender, "generation": int(row.generation), "runs": runs, "best_mean": mean,
                      "best_sd": sd, "ci95_low": mean - half, "ci95_high": mean + half, "p_value": None})
    ranks.sort(key=lambda rank: -rank["best_mean"])
    first = ranks[0]
    for rank in ranks[1:]:
        if min(first["runs"], rank["runs"]) > 1 and (first["best_sd"] > 0 or rank["best_sd"] > 0):
            rank["p_value"] = float(stats.ttest_ind_from_stats(first["best_mean"], first["best_sd"], first["runs"],
                                                               rank["best_mean"], rank["best_sd"], rank["runs"],
                                                               equal_var=False).pvalue)
    return ranks


def ranking_csv(ranks: List[Dict[str, Any]]) -> str:
    lines = ["rank,contender,generation,runs,best_mean,best_sd,ci95_low,ci95_high,p_value\n"]
    for place, rank in enumerate(ranks, 1):
        p = "" if rank["p_value"] is None else _significant(rank["p_value"])
        lines.append(f"{place},{rank['contender']},{rank['generation']},{rank['runs']},{_number(rank['best_mean'])},"
                     f"{_number(rank['best_sd'])},{_significant(rank['ci95_low'])},{_significant(rank['ci95_high'])},{p}\n")
    return "".join(lines)


def ranking_table(ranks: List[Dict[str, Any]]) -> str:
    """The ranking as minebots-headless prints it at a batch's end."""
    rows = [["rank", "contender", "runs", "mean", "sd", "95 % interval", "p"]]
    for place, rank in enumerate(ranks, 1):
        rows.append([str(place), rank["contender"], str(rank["runs"]), _significant(rank["best_mean"]),
                     _significant(rank["best_sd"]),
                     f"{_significant(rank['ci95_low'])} to {_significant(rank['ci95_high'])}",
                     "" if rank["p_value"] is None else _significant(rank["p_value"])])
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    generation = ranks[0]["generation"] if ranks else 0
    lines = [f"Ranking by the mean best fitness of generation {generation}; p: Welch's t-test against rank 1\n"]
    for row in rows:
        lines.append("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip() + "\n")
    return "".join(lines)


def summary_png(summary: Any, path: pathlib.Path) -> None:
    """Small multiples, as minebots-headless summarize draws them: a panel a contender, its mean best
    (solid) and average (dashed) fitness by generation, each within one standard deviation."""
    import matplotlib

    matplotlib.use("Agg")
    from matplotlib import pyplot

    names = list(dict.fromkeys(summary["contender"]))
    columns = min(3, len(names))
    rows = -(-len(names) // columns)
    figure, axes = pyplot.subplots(rows, columns, figsize=(4 * columns, 3 * rows), sharey=True, squeeze=False)
    for number, axis in enumerate(axes.flat):
        if number >= len(names):
            axis.set_visible(False)
            continue
        own = summary[summary["contender"] == names[number]]
        colour = f"C{number}"
        for measure, style in ("best", "-"), ("average", "--"):
            mean, sd = own[f"{measure}_mean"], own[f"{measure}_sd"]
            axis.fill_between(own["generation"], mean - sd, mean + sd, color=colour, alpha=0.2, linewidth=0)
            axis.plot(own["generation"], mean, style, color=colour)
        axis.set_title(f"contender={names[number]}", fontsize=9)
        axis.set_xlabel("generation")
        axis.set_ylabel("mines swept")
    figure.suptitle(f"Best (solid) and average (dashed) fitness per generation, mean \u00b1 1 sd of "
                    f"{int(summary['runs'].iloc[0])} runs")
    figure.tight_layout()
    figure.savefig(path, dpi=100, metadata={"Software": None})
    pyplot.close(figure)
