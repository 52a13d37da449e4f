"""Optimisers that breed the sweepers' weights in place of the built-in genetic algorithm, for the arena.

Every optimiser follows one protocol: `start(sweepers, weights, generations, seed)` once, then a
generation at a time `ask()`, an array of (sweepers, weights) candidates, and `tell(fitness)`, the
mines each swept; `state()` and `restore(state)` keep it across a stop. Each adaptor imports its
library only when it starts, draws from a random generator of its own seeded by `seed`, and gives
libraries that minimise the negated fitness. A class of one's own with `ask` and `tell` takes part
too, under its class name; `start` is called where it has one.
"""

from __future__ import annotations

import importlib
import pickle
from typing import Any, Dict, Optional, Protocol, Tuple, runtime_checkable

import numpy
import numpy.typing as npt

from minebots._errors import Error

Floats = npt.NDArray[numpy.float64]


@runtime_checkable
class Optimizer(Protocol):
    """What the arena asks of an optimiser."""

    def ask(self) -> Floats:
        """The weights of every sweeper for the next generation: shape (sweepers, weights)."""

    def tell(self, fitness: Floats) -> None:
        """The mines each sweeper of the last ask swept, in its order."""


class MissingLibrary(Error, ImportError):
    """An optimiser's library that is not installed; the text gives the pip command that installs it."""


def _library(module: str, package: str, name: str) -> Any:
    """The module of an adaptor's library, or MissingLibrary naming its pip command."""
    try:
        return importlib.import_module(module)
    except ImportError:
        raise MissingLibrary(f"the optimiser {name} needs the package {package}: pip install {package}") from None


def _version(package: str) -> str:
    import importlib.metadata

    return importlib.metadata.version(package)


class Adaptor:
    """What every adaptor of a library shares: its name and options, its library's version, and its
    state as a pickle of what it holds after start, checked against the library's version."""

    name: str = ""
    package: str = ""  # the library on the package index
    module: str = ""  # the module it imports

    def __init__(self, **options: Any) -> None:
        self.options: Dict[str, Any] = options
        self.sweepers = 0

    @property
    def version(self) -> str:
        """The version of its library, installed; MissingLibrary without it."""
        _library(self.module, self.package, self.name)
        return _version(self.package)

    def start(self, sweepers: int, weights: int, generations: int, seed: int) -> None:
        """Begins a run of `generations` generations of `sweepers` candidates of `weights` weights each."""
        self.sweepers = sweepers
        self._begin(_library(self.module, self.package, self.name), weights, generations, seed)

    def _begin(self, library: Any, weights: int, generations: int, seed: int) -> None:
        raise NotImplementedError

    def _held(self) -> Dict[str, Any]:
        """What the adaptor holds after start, which its state keeps."""
        return {key: value for key, value in vars(self).items() if key != "options"}

    def state(self) -> bytes:
        """What it holds, pickled with its library's version."""
        return pickle.dumps((self.package, _version(self.package), self._held()))

    def restore(self, state: bytes) -> None:
        """Goes on from a state it gave; Error when it was given by another version of its library."""
        package, version, held = pickle.loads(state)
        installed = self.version
        if (package, version) != (self.package, installed):
            raise Error(f"the optimiser {self.name} was stopped with {package} {version}, not {self.package} {installed}: it "
                        f"cannot go on")
        self._restore(held)

    def _restore(self, held: Dict[str, Any]) -> None:
        vars(self).update(held)

    def __repr__(self) -> str:
        return f"{type(self).__name__}({', '.join(f'{key}={value!r}' for key, value in self.options.items())})"


class _Normal:
    """Standard normal draws of a generator of one's own, as numpy.random.randn takes its shape."""

    def __init__(self, seed: int) -> None:
        self.generator = numpy.random.default_rng(seed)

    def __call__(self, *shape: int) -> Floats:
        return self.generator.standard_normal(shape)


class CMA(Adaptor):
    """pycma's CMA-ES (package cma) from the origin with step size `sigma`; other options go to
    cma.CMAEvolutionStrategy as its options. It samples with a generator of its own, not numpy's global one."""

    name, package, module = "cma", "cma", "cma"

    def __init__(self, sigma: float = 0.5, **options: Any) -> None:
        super().__init__(sigma=sigma, **options)

    def _begin(self, library: Any, weights: int, generations: int, seed: int) -> None:
        options = {key: value for key, value in self.options.items() if key != "sigma"}
        options.update(popsize=self.sweepers, randn=_Normal(seed), seed=float("nan"), verbose=-9)
        self.strategy = library.CMAEvolutionStrategy(numpy.zeros(weights), self.options["sigma"], options)
        self.asked: Any = None

    def ask(self) -> Floats:
        self.asked = self.strategy.ask()
        return numpy.asarray(self.asked, dtype=numpy.float64)

    def tell(self, fitness: Floats) -> None:
        self.strategy.tell(self.asked, list(-numpy.asarray(fitness)))


class CMAES(Adaptor):
    """The package cmaes's CMA from the origin with step size `sigma`; other options go to cmaes.CMA."""

    name, package, module = "cmaes", "cmaes", "cmaes"

    def __init__(self, sigma: float = 0.5, **options: Any) -> None:
        super().__init__(sigma=sigma, **options)

    def _begin(self, library: Any, weights: int, generations: int, seed: int) -> None:
        self.strategy = library.CMA(mean=numpy.zeros(weights), population_size=self.sweepers, seed=seed, **self.options)
        self.asked = numpy.zeros((0, weights))

    # cmaes leaves its generator out of a pickle, drawing anew from the clock after one, and keeps one
    # triangle of its covariance, which rounding has left not quite symmetric: both are kept as they are.
    def _held(self) -> Dict[str, Any]:
        return {**super()._held(), "random": self.strategy._rng.get_state(), "covariance": self.strategy._C}

    def _restore(self, held: Dict[str, Any]) -> None:
        random, covariance = held.pop("random"), held.pop("covariance")
        super()._restore(held)
        self.strategy._rng.set_state(random)
        self.strategy._C = covariance

    def ask(self) -> Floats:
        self.asked = numpy.array([self.strategy.ask() for _ in range(self.sweepers)])
        return self.asked

    def tell(self, fitness: Floats) -> None:
        self.strategy.tell(list(zip(self.asked, -numpy.asarray(fitness))))


class Nevergrad(Adaptor):
    """A Nevergrad optimiser by its name in the registry (NGOpt by default), over an array of the
    weights, with `num_workers` the sweepers and `budget` sweepers x generations; other options go to it."""

    package, module = "nevergrad", "nevergrad"

    def __init__(self, optimizer: str = "NGOpt", **options: Any) -> None:
        super().__init__(optimizer=optimizer, **options)
        self.name = f"nevergrad:{optimizer}"

    def _begin(self, library: Any, weights: int, generations: int, seed: int) -> None:
        options = {key: value for key, value in self.options.items() if key != "optimizer"}
        chosen = self.options["optimizer"]
        if chosen not in library.optimizers.registry:
            raise Error(f"Nevergrad has no optimiser {chosen}")
        parametrization = library.p.Array(shape=(weights,))
        parametrization.random_state = numpy.random.RandomState(seed)
        self.strategy = library.optimizers.registry[chosen](parametrization=parametrization, budget=self.sweepers * generations,
                                                           num_workers=self.sweepers, **options)
        self.asked: list[Any] = []

    def ask(self) -> Floats:
        self.asked = [self.strategy.ask() for _ in range(self.sweepers)]
        return numpy.array([candidate.value for candidate in self.asked], dtype=numpy.float64)

    def tell(self, fitness: Floats) -> None:
        for candidate, value in zip(self.asked, fitness):
            self.strategy.tell(candidate, -float(value))


class DEAPCMA(Adaptor):
    """DEAP's CMA-ES (deap.cma.Strategy) from the origin with step size `sigma`; other options go to
    the strategy. Its candidates are drawn as the strategy draws them, from a generator of its own."""

    name, package, module = "deap-cma", "deap", "deap.cma"

    def __init__(self, sigma: float = 0.5, **options: Any) -> None:
        super().__init__(sigma=sigma, **options)

    def _begin(self, library: Any, weights: int, generations: int, seed: int) -> None:
        options = {key: value for key, value in self.options.items() if key != "sigma"}
        self.strategy = library.Strategy(centroid=numpy.zeros(weights), sigma=self.options["sigma"], lambda_=self.sweepers,
                                         **options)
        self.generator = numpy.random.default_rng(seed)
        self.asked = numpy.zeros((0, weights))

    def ask(self) -> Floats:
        # Strategy.generate draws from numpy's global generator, which threads would share.
        drawn = self.generator.standard_normal((self.sweepers, len(self.strategy.centroid)))
        self.asked = numpy.asarray(self.strategy.centroid + self.strategy.sigma * numpy.dot(drawn, self.strategy.BD.T),
                                   dtype=numpy.float64)
        return self.asked

    def tell(self, fitness: Floats) -> None:
        self.strategy.update([_Scored(candidate, value) for candidate, value in zip(self.asked, fitness)])


class _Scored(numpy.ndarray):
    """A candidate with the fitness that DEAP's strategy sorts its population by, highest first."""

    fitness: float

    def __new__(cls, candidate: Floats, fitness: float) -> "_Scored":
        scored = numpy.asarray(candidate).view(cls)
        scored.fitness = float(fitness)
        return scored


class GeneticAlgorithm:
    """The built-in genetic algorithm: the world's own generation loop, with these settings changed
    (such as dMutationRate=0.2). The arena runs it as minebots-headless runs a seed."""

    name = "ga"

    def __init__(self, **settings: Any) -> None:
        self.settings = settings

    def __repr__(self) -> str:
        return f"GeneticAlgorithm({', '.join(f'{key}={value!r}' for key, value in self.settings.items())})"


_BY_NAME = {"cma": CMA, "cmaes": CMAES, "deap-cma": DEAPCMA, "ga": GeneticAlgorithm}


def by_name(text: str) -> Any:
    """An optimiser as the arena's command line names it: ga, cma, cmaes, deap-cma or nevergrad:NAME."""
    if text.startswith("nevergrad:") and len(text) > len("nevergrad:"):
        return Nevergrad(text.split(":", 1)[1])
    if text == "nevergrad":
        return Nevergrad()
    if text not in _BY_NAME:
        raise Error(f"no optimiser {text!r}: choose among ga, cma, cmaes, deap-cma and nevergrad:NAME")
    return _BY_NAME[text]()


def name_of(optimizer: Any) -> str:
    """The name it takes part under: an adaptor's own, or a class's name."""
    return str(getattr(optimizer, "name", "") or type(optimizer).__name__)


def describe(optimizer: Any) -> Tuple[str, str, Dict[str, Any]]:
    """Its library, that library's version and its options, as a batch records them."""
    if isinstance(optimizer, GeneticAlgorithm):
        from minebots._core import __version__

        return "minebots", __version__, dict(optimizer.settings)
    if isinstance(optimizer, Adaptor):
        return optimizer.package, optimizer.version, dict(optimizer.options)
    module = type(optimizer).__module__.split(".")[0]
    return module, str(getattr(optimizer, "version", "")), {}


def can_go_on(optimizer: Any) -> bool:
    """Whether its state can be kept across a stop."""
    return callable(getattr(optimizer, "state", None)) and callable(getattr(optimizer, "restore", None))


def started(optimizer: Any, sweepers: int, weights: int, generations: int, seed: int,
            state: Optional[bytes] = None) -> Any:
    """A copy of the optimiser that begins a run, or goes on from a state it gave."""
    import copy

    running = copy.deepcopy(optimizer)
    if callable(getattr(running, "start", None)):
        running.start(sweepers, weights, generations, seed)
    if state is not None:
        running.restore(pickle.loads(state))
    return running
