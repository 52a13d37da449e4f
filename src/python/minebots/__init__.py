"""Minebots: minesweepers steered by neural networks, bred by a genetic algorithm.

The same program as minebots-headless, number for number: settings, worlds with numpy views of
their state, checkpoints that either program reads, ask and tell for outside optimisers, and
batches as pandas tables.
"""

from minebots._errors import (ArgumentTypeError, ArgumentValueError, CheckpointError, Error, FileError, SettingsError,
                              SettingsWarning, UnknownSettingError)
from minebots._core import Settings, World, __version__
from minebots._batch import batch
from minebots import optimizers

__all__ = ["ArgumentTypeError", "ArgumentValueError", "CheckpointError", "Error", "FileError", "Settings", "SettingsError",
           "SettingsWarning", "UnknownSettingError", "World", "__version__", "batch", "optimizers"]
