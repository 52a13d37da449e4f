"""Minebots: minesweepers steered by neural networks, bred by a genetic algorithm.

The same program as minebots-headless, number for number: settings, worlds with numpy views of
their state, checkpoints that either program reads, ask and tell for outside optimisers, and
batches as pandas tables.
"""

from minebots._errors import CheckpointError, Error, FileError, SettingsError, SettingsWarning
from minebots._core import Settings, World
from minebots._batch import batch

__all__ = ["CheckpointError", "Error", "FileError", "Settings", "SettingsError", "SettingsWarning", "World", "batch"]
