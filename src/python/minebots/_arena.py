"""The arena: optimisers as contenders of a batch, each run on every seed with the same budget, in a
batch's folder that minebots-headless summarize reads too."""

from __future__ import annotations

import concurrent.futures
import dataclasses
import hashlib
import io
import json
import os
import pathlib
import pickle
import sys
import threading
import warnings
import zlib
from typing import Any, Dict, Iterable, List, Mapping, Optional, Tuple, Union

import numpy

from minebots import _core, optimizers as _optimizers
from minebots._errors import ArgumentValueError, Error

Path = Any  # str or os.PathLike


def _number(value: float) -> str:
    """A number as the programs write it: shortest exact form, whole numbers without a point."""
    return str(int(value)) if float(value).is_integer() else repr(float(value))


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


def contenders_of(optimizers: Union[Mapping[str, Any], Iterable[Any]]) -> List[Contender]:
    """The contenders of a dict of name: optimiser, or of optimisers each under its own name (a class's name)."""
    pairs = list(optimizers.items()) if isinstance(optimizers, Mapping) else \
        [(_optimizers.name_of(optimizer), optimizer) for optimizer in optimizers]
    if not pairs:
        raise ArgumentValueError("optimizers must name one optimiser at least")
    if len({name for name, _ in pairs}) != len(pairs):
        raise ArgumentValueError("two contenders have one name: give them names of their own in a dict")
    contenders = []
    for name, optimizer in pairs:
        if not isinstance(name, str) or not name or any(character in name for character in ",=/\\\n"):
            raise ArgumentValueError(f"a contender's name must be text without , = / or \\, not {name!r}")
        if isinstance(optimizer, type):
            raise ArgumentValueError(f"the contender {name} is a class: give an instance of it")
        if not (isinstance(optimizer, _optimizers.GeneticAlgorithm) or isinstance(optimizer, _optimizers.Optimizer)):
            raise ArgumentValueError(f"the contender {name} is no optimiser: it needs ask() and tell(fitness)")
        contenders.append(Contender(name, optimizer))
    return contenders


class _Run:
    """One contender on one seed, in the arena's folder or none; it goes on from its checkpoint
    and its optimiser's state where the folder holds them and its record vouches for them."""

    def __init__(self, settings: _core.Settings, contender: Contender, seed: int, generations: int,
                 folder: Optional[pathlib.Path], stop: Optional[threading.Event], same_fields: bool = False,
                 alone: bool = False) -> None:
        self.settings = contender.settings(settings)
        self.contender, self.seed, self.generations = contender, seed, generations
        self.same_fields, self.alone = same_fields, alone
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
            text = self._path("runs", ".json").read_text()
            record = json.loads(text)
            rows = self._path("runs", ".csv").read_bytes()
            world = _core.World.load(self._path("checkpoints", ".json"))
        except (OSError, ValueError, Error):
            return None, None
        if (not isinstance(record, dict) or world.seed != self.seed or world.settings != self.settings
                or world.same_fields != self.same_fields
                or rows != world.statistics_csv().encode()
                or text != run_record(self, world.generation, rows, record.get("state_digest"))):
            return None, None
        if self.contender.builtin or "state_digest" not in record:
            return world, None
        try:
            state = self._path("checkpoints", ".state").read_bytes()
        except OSError:
            return None, None
        # A pickle runs code: only the one whose digest the batch's own record holds is loaded.
        return (world, state) if hashlib.sha256(state).hexdigest() == record["state_digest"] else (None, None)

    def __call__(self) -> Tuple[str, int, Any, Any, int]:
        world, state = self._went_on()
        if world is None:
            world = self._new_world()
        elif state is None and not self.contender.builtin and world.generation < self.generations:
            warnings.warn(f"{self.name}: {type(self.contender.optimizer).__name__} has no state() and restore(), so it "
                          f"cannot go on after a stop: the run starts again", RuntimeWarning, stacklevel=1)
            world = self._new_world()
        sweepers, weights = world.weights.shape
        optimizer = None
        if not self.contender.builtin:
            try:
                optimizer = _optimizers.started(self.contender.optimizer, sweepers, weights, self.generations,
                                                self.contender.run_seed(self.seed), state)
            except Error:
                raise
            except Exception as failure:
                raise Error(f"the optimiser did not start: {failure}") from failure
        _one_linear_algebra_thread()
        evaluations = sweepers * world.generation
        # Kept after every generation, so that a stop, even a kill, loses one generation at most.
        while world.generation < self.generations and not (self.stop and self.stop.is_set()):
            try:
                if optimizer is None:
                    world.run_generations(1)
                    evaluations += sweepers
                else:
                    asked = optimizer.ask()
                    optimizer.tell(world.evaluate(asked, alone=self.alone))
                    evaluations += len(asked)
            except KeyboardInterrupt:
                # Raised within a run (by an optimiser's own code), it stops the others too, at once.
                if self.stop:
                    self.stop.set()
                raise
            if self.folder is not None:
                self._keep(world, optimizer)
        best, average = world.history
        return self.name, self.seed, best, average, evaluations

    def _new_world(self) -> _core.World:
        return _core.World(self.settings, self.seed, same_fields=self.same_fields)

    def _keep(self, world: _core.World, optimizer: Any) -> None:
        """Its rows, its checkpoint and its optimiser's state, and last the record that vouches for them."""
        rows = world.statistics_csv().encode()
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


def _one_linear_algebra_thread() -> None:
    """numpy's linear algebra on one thread in this process, with the libraries that the optimiser
    loaded on starting: a run in a process pool has no limit of the arena's own, and with threads of
    its own pycma's numbers changed with the load."""
    from threadpoolctl import threadpool_limits

    threadpool_limits(limits=1, user_api="blas")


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
    except Exception:
        for future in futures:
            future.cancel()
        concurrent.futures.wait(futures)
        # The first failure in run order, whichever ended first.
        failed, failure = next((run, future.exception()) for run, future in zip(runs, futures)
                               if not future.cancelled() and future.exception() is not None)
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


@dataclasses.dataclass
class Rank:
    """A contender's place by the mean best fitness of the last generation over its runs."""

    contender: str
    generation: int
    runs: int
    best_mean: float
    best_sd: float
    ci95_low: float
    ci95_high: float
    p_value: Optional[float] = None  # Welch's t-test against the first; none for it, and where no test is made
    paired_p_value: Optional[float] = None  # the paired t-test against the first by seed, as p_value


SeedValues = List[Tuple[int, float]]


def _paired_p_value(first: SeedValues, other: SeedValues) -> Optional[float]:
    """The paired t-test of other against first over the seeds that both ran, in first's order;
    none for fewer than two pairs or differences without spread, as minebots-headless decides it."""
    from scipy import stats

    values = dict(other)
    pairs = [(value, values[seed]) for seed, value in first if seed in values]
    differences = [a - b for a, b in pairs]
    total = 0.0
    for difference in differences:  # summed in turn, as the headless program sums: sum() compensates
        total += difference
    if len(pairs) < 2 or all(difference == total / len(pairs) for difference in differences):
        return None
    return float(stats.ttest_rel([a for a, _ in pairs], [b for _, b in pairs]).pvalue)


def ranking(summary: Any, by_seed: Optional[Mapping[str, SeedValues]] = None) -> List[Rank]:
    """The contenders by the mean best fitness of the last generation, highest first (equal means
    keep their order), with the 95 % confidence interval by Student's t and Welch's p against the
    first; with by_seed, each contender's (seed, best fitness of the last generation) of runs that
    met the same fields, also the paired test's p against the first."""
    from scipy import stats

    last = summary[summary["generation"] == summary["generation"].max()]
    ranks = []
    for row in last.itertuples(index=False):
        mean, sd, runs = float(row.best_mean), float(row.best_sd), int(row.runs)
        half = float(stats.t.ppf(0.975, runs - 1)) * sd / runs ** 0.5 if runs > 1 and sd > 0 else 0.0
        ranks.append(Rank(str(row.contender), int(row.generation), runs, mean, sd, mean - half, mean + half))
    ranks.sort(key=lambda rank: -rank.best_mean)
    first = ranks[0]
    for rank in ranks[1:]:
        if min(first.runs, rank.runs) > 1 and (first.best_sd > 0 or rank.best_sd > 0):
            rank.p_value = float(stats.ttest_ind_from_stats(first.best_mean, first.best_sd, first.runs, rank.best_mean,
                                                            rank.best_sd, rank.runs, equal_var=False).pvalue)
        if by_seed is not None:
            rank.paired_p_value = _paired_p_value(by_seed[first.contender], by_seed[rank.contender])
    return ranks


def _p_text(p_value: Optional[float]) -> str:
    return "" if p_value is None else _significant(p_value)


def ranking_csv(ranks: List[Rank], paired: bool = False) -> str:
    """ranking.csv, with paired a last column paired_p_value."""
    lines = ["rank,contender,generation,runs,best_mean,best_sd,ci95_low,ci95_high,p_value"
             + (",paired_p_value\n" if paired else "\n")]
    for place, rank in enumerate(ranks, 1):
        lines.append(f"{place},{rank.contender},{rank.generation},{rank.runs},{_number(rank.best_mean)},"
                     f"{_number(rank.best_sd)},{_significant(rank.ci95_low)},{_significant(rank.ci95_high)},"
                     f"{_p_text(rank.p_value)}" + (f",{_p_text(rank.paired_p_value)}\n" if paired else "\n"))
    return "".join(lines)


def ranking_table(ranks: List[Rank], paired: bool = False) -> str:
    """The ranking as minebots-headless prints it at a batch's end."""
    rows = [["rank", "contender", "runs", "mean", "sd", "95 % interval", "p"] + (["paired p"] if paired else [])]
    for place, rank in enumerate(ranks, 1):
        rows.append([str(place), rank.contender, str(rank.runs), _significant(rank.best_mean), _significant(rank.best_sd),
                     f"{_significant(rank.ci95_low)} to {_significant(rank.ci95_high)}", _p_text(rank.p_value)]
                    + ([_p_text(rank.paired_p_value)] if paired else []))
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    generation = ranks[0].generation if ranks else 0
    lines = [f"Ranking by the mean best fitness of generation {generation}; p: Welch's t-test against rank 1"
             + ("; paired p: the paired t-test against rank 1 by seed, on the same fields" if paired else "") + "\n"]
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


def _computation_version() -> int:
    """The computation version of this module, which a batch's manifest records: a checkpoint holds it."""
    return int(json.loads(_core.World(_core.Settings(), 0).__getstate__())["computation_version"])


def manifest_json(settings: _core.Settings, seeds: List[int], contenders: List[Contender], generations: int,
                  evaluations: int, command_line: List[str], same_fields: bool = False, alone: bool = False) -> str:
    """The batch's manifest: what made every file, so that its summary can be made again from the files alone."""
    from minebots import __version__

    runs = [f"contender={contender.name},seed={seed}" for contender in contenders for seed in seeds]
    manifest: Dict[str, Any] = {
        "program": "minebots.arena", "version": __version__, "computation_version": _computation_version(),
        "command_line": command_line, "generations": generations}
    # Each written only when on, so that every other arena's manifest stays as it was.
    if same_fields:
        manifest["same_fields"] = True
    if alone:
        manifest["alone"] = True
    manifest.update({
        "grid": [], "seeds": seeds,
        "contenders": [contender.record(evaluations) for contender in contenders],
        "configurations": [{"name": f"contender={contender.name}", "grid_values": [contender.name],
                            "contender": contender.name, "settings": contender.settings(settings).as_dict()}
                           for contender in contenders],
        "runs": [{"name": name, "configuration": r // len(seeds), "seed": seeds[r % len(seeds)],
                  "file": f"runs/{name}.csv", "checkpoint": f"checkpoints/{name}.json"} for r, name in enumerate(runs)],
    })
    return json.dumps(manifest, indent=2, ensure_ascii=False) + "\n"


def _choice_difference(held: Mapping[str, Any], wanted: Mapping[str, Any]) -> str:
    """How a batch's fields or evaluations differ from those of the batch that made its folder; empty if they do not."""
    if held.get("same_fields", False) != wanted.get("same_fields", False):
        return ("its runs meet the same fields; this batch's would not (--same-fields)" if held.get("same_fields") else
                "its runs draw their own fields; this batch's would meet the same (--same-fields)")
    if held.get("alone", False) != wanted.get("alone", False):
        return ("its optimisers' candidates are evaluated alone; this batch's would share a field (--alone)"
                if held.get("alone") else "its optimisers' candidates share a field; this batch's would be evaluated alone (--alone)")
    return ""


class _Folder:
    """The batch's folder, held by this batch alone while it runs: a lock on .lock, as minebots-headless takes it."""

    def __init__(self, path: pathlib.Path, manifest: str) -> None:
        import fcntl

        if path.exists() and not (path.is_dir() and (not any(path.iterdir()) or (path / "manifest.json").exists())):
            raise Error(f"{path}: exists and is neither an empty folder nor a batch's folder")
        for room in "runs", "checkpoints":
            (path / room).mkdir(parents=True, exist_ok=True)
        self.lock = open(path / ".lock", "a")
        try:
            fcntl.flock(self.lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            self.lock.close()
            raise Error(f"{path}: another batch is running in it") from None
        # What a killed batch left half written.
        for kept in path, path / "runs", path / "checkpoints":
            for temporary in kept.glob(".*.tmp-*"):
                temporary.unlink()
        written = path / "manifest.json"
        if written.exists():
            old, new = json.loads(written.read_text()), json.loads(manifest)
            old.pop("command_line", None)
            new.pop("command_line", None)
            difference = _choice_difference(old, new)
            if difference or old != new:
                self.lock.close()
                raise Error(f"{path}: " + (difference or "holds another batch: its manifest names other contenders, seeds, "
                                                         "generations or settings"))
        else:
            _write(written, manifest.encode())

    def close(self) -> None:
        self.lock.close()


def arena(settings: _core.Settings, seeds: List[int], optimizers: Union[Mapping[str, Any], Iterable[Any]], generations: int,
          jobs: Optional[int] = None, executor: Optional[concurrent.futures.Executor] = None, out: Optional[Path] = None,
          command_line: Optional[List[str]] = None, printed: bool = False, same_fields: bool = False,
          alone: bool = False) -> Any:
    """Every contender on every seed (innermost); the summary as a DataFrame, and with `out` the
    batch's folder with its summary.csv, summary.png and ranking.csv. With same_fields every world
    meets its seed's fields, and the ranking pairs the runs by seed; with alone the outside
    optimisers' candidates are evaluated each alone (World.evaluate's alone)."""
    from minebots._batch import read_summary

    contenders = contenders_of(optimizers)
    if generations < 1:
        raise ArgumentValueError(f"an arena ranks its contenders after 1 generation or more, not {generations}")
    if len(set(seeds)) != len(seeds):
        raise ArgumentValueError("a seed comes twice in the seeds")
    if jobs is not None and executor is not None:
        raise ArgumentValueError("jobs is for the batch's own threads: an executor sets its own workers")
    sweepers = int(settings["iNumSweepers"])
    for contender in contenders:
        if int(contender.settings(settings)["iNumSweepers"]) != sweepers:
            raise ArgumentValueError(f"the contender {contender.name} changes iNumSweepers: the budgets would differ")
    folder = None if out is None else pathlib.Path(out)
    held = None if folder is None else _Folder(folder, manifest_json(settings, seeds, contenders, generations, sweepers,
                                                                     command_line or [sys.argv[0], *sys.argv[1:]],
                                                                     same_fields, alone))
    try:
        # Runs in threads of this process hear a stop between two generations; elsewhere they run on.
        here = executor is None or isinstance(executor, concurrent.futures.ThreadPoolExecutor)
        stop = threading.Event() if here else None
        runs = [_Run(settings, contender, seed, generations, folder, stop, same_fields, alone)
                for contender in contenders for seed in seeds]
        running = _own_executor(jobs) if executor is None else executor
        # numpy's linear algebra would start threads of its own in every run at once, which then wait
        # for one another: CMA-ES's generation took ten times as long.
        from threadpoolctl import threadpool_limits

        try:
            with threadpool_limits(limits=1, user_api="blas"):
                results = _results([running.submit(run) for run in runs], runs, stop)
        finally:
            if executor is None:
                running.shutdown(wait=True, cancel_futures=True)
        for run, (_, _, evaluations) in zip(runs, results):
            if evaluations != sweepers * generations:
                raise Error(f"{run.name}: {evaluations} evaluations, not {sweepers * generations}")
        text = summary_csv(settings, seeds, contenders, [(best, average) for best, average, _ in results])
        summary = read_summary(io.StringIO(text))
        if folder is not None:
            by_seed = {contender.name: [(run.seed, float(best[-1])) for run, (best, _, _) in zip(runs, results)
                                        if run.contender is contender] for contender in contenders} if same_fields else None
            ranks = ranking(summary, by_seed)
            _write(folder / "summary.csv", text.encode())
            _write(folder / "ranking.csv", ranking_csv(ranks, same_fields).encode())
            summary_png(summary, folder / "summary.png")
            if printed:
                print(ranking_table(ranks, same_fields), end="")
        return summary
    finally:
        if held is not None:
            held.close()
