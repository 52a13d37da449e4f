"""Minebots' simulation, settings, checkpoints and batches; import minebots instead."""

import os
from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str

_Path = Union[str, "os.PathLike[str]"]
_Floats = npt.NDArray[np.float64]

class Settings:
    """The nineteen settings of a world, by their keys in Params.ini. Settings() are the shipped ones."""
    def __init__(self) -> None:
        """The shipped settings, as Params.ini holds them."""
    @staticmethod
    def load(path: _Path, *, strict: bool = False) -> Settings:
        """Reads a settings file by the programs' rules; what it cannot use is a SettingsWarning, or with strict a
        SettingsError. Raises FileError for a file that cannot be read."""
    @staticmethod
    def from_text(text: str, *, strict: bool = False) -> Settings:
        """Reads settings text as load reads a file."""
    @staticmethod
    def keys() -> List[str]:
        """The names of the settings, in the order of Params.ini."""
    def replace(self, **overrides: Union[int, float, str]) -> Settings:
        """A copy with settings changed by name, such as replace(iNumSweepers=60, dMutationRate=0.2); a value is a
        number or text by the file's rules ("0x3C"). Raises SettingsError for an unknown key or a value that cannot be
        read."""
    def __getitem__(self, key: str) -> Union[int, float]:
        """The value of a setting: an int for the whole-number settings (their keys begin with i), else a float. Raises
        UnknownSettingError, a KeyError, naming the nearest key."""
    def as_dict(self) -> Dict[str, Union[int, float]]:
        """Every setting's value by its key, in the order of Params.ini."""
    def text(self) -> str:
        """The settings as the text of a settings file."""
    def validate(self) -> None:
        """Raises SettingsError when these settings cannot make a world."""
    def __eq__(self, other: object) -> bool:
        """Whether two settings hold the same values."""
    def __getstate__(self) -> str: ...
    def __setstate__(self, state: str) -> None: ...

class World:
    """One simulation: sweepers, mines, the genetic algorithm and the fitness history. Worlds share nothing and may run
    side by side in threads."""
    def __init__(self, settings: Settings = ..., seed: Optional[int] = None, *, kernel: str = "",
                 mine_search: str = "", same_fields: bool = False) -> None:
        """A new world of these settings (the shipped ones by default) and seed. A seed left out is drawn from the
        clock, as the programs draw it, and readable as .seed. kernel and mine_search choose how frames are stepped, as
        MINEBOTS_KERNEL and MINEBOTS_MINE_SEARCH do, with the same numbers every way. same_fields draws generation g's
        field (mines, sweepers' places and headings) from (seed, g) and its mine moves from (seed, g, the move's
        number), so that every world of one seed meets the same field at each generation's start, whatever its weights;
        off, seeded runs are as they always were. Raises SettingsError for settings that cannot make a world."""
    @staticmethod
    def load(path: _Path) -> World:
        """A world that goes on from a checkpoint that either program or save() wrote. Raises FileError for a file that
        cannot be read, CheckpointError for one that is no checkpoint of this version."""
    def save(self, path: _Path) -> None:
        """Writes a checkpoint in the programs' format, whole or not at all; raises FileError when it cannot, Error
        within a frame steered one sweeper at a time."""
    def export_onnx(self, path: _Path) -> None:
        """Writes the best network as an ONNX model: input 'inputs' (n, iNumInputs) float64, output 'tracks' (n,
        iNumOutputs) float64. The network is the one that earned the most in the last generation completed; raises Error
        before the first generation ends, FileError when the file cannot be written."""
    def __getstate__(self) -> str: ...
    def __setstate__(self, state: str) -> None: ...
    @property
    def settings(self) -> Settings:
        """A copy of the world's settings (minebots.Settings)."""
    @property
    def seed(self) -> int:
        """The seed of the world's random numbers, given or drawn (int)."""
    @property
    def same_fields(self) -> bool:
        """Whether every generation's field is drawn from (seed, generation) (bool); see the constructor."""
    def step(self, frames: int = 1) -> None:
        """Moves every sweeper once a frame; after iNumTicks frames a step ends the generation and breeds the next.
        Ctrl+C stops it between two frames."""
    def run_generations(self, n: int, progress: bool = False) -> None:
        """Runs n generations, the running one counted as the first; progress shows a tqdm bar (minebots[progress]).
        Ctrl+C stops the run after its last whole generation."""
    @property
    def generation(self) -> int:
        """Completed generations (int)."""
    @property
    def frame(self) -> int:
        """Frames of the running generation so far (int)."""
    @property
    def history(self) -> Tuple[_Floats, _Floats]:
        """(best, average): copies of the fitness of every completed generation as float64 arrays of shape
        (generation,), entry k of generation k + 1; mines swept, best of one sweeper and the average of all."""
    def statistics_csv(self) -> str:
        """The statistics file of every completed generation (str), as minebots-headless --csv writes it."""
    def state_hash(self) -> int:
        """One number for the whole state (int): two worlds that agree on it agree on every later frame."""
    def render(self, view: str = "field", legend: bool = False, caption: bool = False) -> npt.NDArray[np.uint8]:
        """The field (view "field") or the fitness graph ("graph") as a uint8 RGB array of shape (height, width, 3),
        with the legend and the caption on request; with the defaults, the picture that minebots-headless --png-field
        writes."""
    def record(self, path: _Path, generations: Sequence[int] = [0, 40], layout: str = "sequence", every: int = 1,
               trails: bool = True, legend: bool = True, caption: bool = True) -> None:
        """Runs the world from its state through the last generation listed and records the listed generations' frames,
        as minebots-headless --record writes them: to FILE.gif, or to FILE.webm (VP8) in a build with WebM (the package
        records GIF only unless built with MINEBOTS_WEBM=ON). Each generation listed is the one that runs after that
        many completed generations, in increasing order; they follow one another (layout "sequence") or stand side by
        side ("side"), every Nth frame of each, with trails, the legend and the caption unless turned off. Raises
        ArgumentValueError for a generation that has begun or a name of another kind, FileError for a file that cannot
        be written."""
    def evaluate(self, weights: npt.ArrayLike, *, alone: bool = False) -> _Floats:
        """Ask and tell: runs one generation with these weights, a float array of shape (sweepers, weights) as .weights
        has, and returns every sweeper's fitness (mines swept) as a float64 array of shape (sweepers,); the generation
        counts and no breeding follows. Only at a generation's start: raises Error otherwise. By default the rows share
        one field and its mines, so a candidate's fitness depends on the others' (they sweep mines it might have found):
        optimisers that assume independent evaluations should pass alone=True. Then candidate k runs by itself on the
        mines as they are at the generation's start, from sweeper k's place and heading, its mine moves drawn from
        (seed, generation, k), and changing one row changes no other row's fitness; the world's mines stay as they were,
        its generation and history advance as in a shared evaluation, and its own draws give the next start places."""
    def breed(self) -> None:
        """Breeds the next generation from the fitness of the last evaluate, with the built-in genetic algorithm; raises
        Error without one."""
    @property
    def positions(self) -> _Floats:
        """Every sweeper's x and y on the 400 x 400 field: a read-only float64 view of shape (sweepers, 2) of the
        world's own storage, which follows the world as it steps and keeps it alive."""
    @property
    def headings(self) -> _Floats:
        """Every sweeper's heading in radians, not wrapped (it grows past 2 pi and below 0 as the sweeper turns, as the
        rotation of the programs' files does): heading r faces (-sin r, cos r). A read-only float64 view of shape
        (sweepers,)."""
    @property
    def fitness(self) -> _Floats:
        """Mines swept by every sweeper in the running generation: a read-only float64 view of shape (sweepers,)."""
    @property
    def mines(self) -> _Floats:
        """Every mine's x and y: a read-only float64 view of shape (iNumMines, 2) of the world's own storage."""
    @property
    def weights(self) -> _Floats:
        """A copy of every sweeper's network weights, a float64 array of shape (sweepers, weights), a row each: layer by
        layer, neuron by neuron, bias last."""
    @property
    def elite(self) -> npt.NDArray[np.bool_]:
        """A copy: a bool array of shape (sweepers,), true for the sweepers that carry an unchanged copy of the last
        generation's best."""
    def observe(self) -> _Floats:
        """Outside control: what every sweeper's network would be given now, a float64 array of shape (sweepers, 4): the
        unit vector from its closest mine to it, then its heading. Raises Error where a sweeper sits on its closest
        mine."""
    def observe_one(self, sweeper: int) -> _Floats:
        """What this sweeper's network would be given now, a float64 array of shape (4,), after the sweepers before it
        moved in a frame steered one sweeper at a time. Raises ArgumentValueError for a sweeper that the world does not
        have."""
    def steer(self, tracks: npt.ArrayLike) -> _Floats:
        """Outside control: a frame with these track values in place of the networks' outputs, a float array of shape
        (sweepers, 2), left then right, before the turn limit; the sweepers move in order, as in a frame of their own.
        Returns every sweeper's mines touched, float64 of shape (sweepers,). Raises Error after iNumTicks frames (step
        ends the generation) and for values that are not finite."""
    def steer_next(self, left: float, right: float) -> float:
        """Moves the next sweeper of the running frame (next_steered) by these track values and returns the mines it
        touched; after the last sweeper the frame ends. Until then step, run_generations and evaluate raise Error."""
    def network_outputs(self, observations: npt.ArrayLike, sweeper: Optional[int] = None) -> _Floats:
        """The built-in networks' outputs for rows of observations, in the library's own arithmetic: a float64 array of
        shape (n, iNumOutputs). Row i goes through sweeper i's network (n is then the number of sweepers), or, with a
        sweeper given, every row through that sweeper's. Raises ArgumentValueError for rows of another shape or a
        sweeper that the world does not have."""
    @property
    def next_steered(self) -> int:
        """The sweeper that steer_next moves next (int): 0 unless a frame is being steered one sweeper at a time."""
    @property
    def at_generation_end(self) -> bool:
        """True after iNumTicks frames: the next step ends the generation, and steering raises Error."""

class SteeredWorlds:
    """Worlds of one settings steered from outside together, a frame of all in one call: the fields of
    minebots.env.VectorEnv."""
    def __init__(self, settings: Settings, seeds: Sequence[int], *, kernel: str = "", mine_search: str = "") -> None:
        """One world for each seed, world i as World(settings, seeds[i], kernel=kernel, mine_search=mine_search). Raises
        SettingsError for settings that cannot make a world."""
    @property
    def count(self) -> int:
        """The number of worlds (int)."""
    @property
    def sweepers(self) -> int:
        """The sweepers of each world (int)."""
    def reset(self, index: int, seed: int) -> None:
        """Starts world index again as World(settings, seed); raises IndexError for an index past the last world."""
    def observe(self, observations: _Floats) -> None:
        """Writes every sweeper's observation, world after world, into a float64 array of (count * sweepers, 4). Raises
        Error for an array of another size, TypeError for one that is not a C-contiguous float64 array."""
    def steer(self, tracks: npt.ArrayLike, rewards: _Floats, observations: _Floats) -> None:
        """A frame of every world: tracks (count * sweepers, 2) in; every sweeper's reward and observation after the
        frame written into float64 arrays of (count * sweepers,) and (count * sweepers, 4). Raises Error for arrays of
        other sizes or track values that are not finite, and steers no world then; TypeError for an output that is not a
        C-contiguous float64 array."""

_Axes = Sequence[Tuple[str, Sequence[str]]]

class BatchPlan:
    """Every combination of grid values and seeds, seeds innermost."""
    def __init__(self, settings: Settings, seeds: Sequence[int], grid: _Axes, same_fields: bool = False) -> None:
        """The runs of a batch, in order: every combination of the grid's values, a sequence of (key, values), each with
        every seed; with same_fields the runs of one seed meet the same fields. Raises ArgumentValueError for a seed, a
        key or one of a key's values given twice and for a key without values."""
    @property
    def names(self) -> List[str]:
        """Every run's name, such as dMutationRate=0.2,seed=3, in run order."""
    def summary_csv(self, histories: Sequence[Tuple[Any, Any]]) -> str:
        """The text of summary.csv from every run's (best, average), in run order; raises Error unless there is one for
        each run."""

def run_one(plan: BatchPlan, run: int, generations: int) -> Tuple[_Floats, _Floats]:
    """One run of a plan, by its number in run order: its (best, average) fitness of every generation, as World.history
    gives it. Raises IndexError for a run past the last."""
def run_batch(plan: BatchPlan, generations: int, jobs: int) -> List[Tuple[_Floats, _Floats]]:
    """Every run of a plan on jobs threads (0: one per core), in run order, as run_one gives each. Raises Error naming
    the first run that failed; Ctrl+C stops the runs between two frames."""
