"""The exceptions and the warning of minebots; their text is what the programs print."""


class Error(Exception):
    """Every error of minebots."""


class SettingsError(Error, ValueError):
    """A setting that cannot be read or cannot make a world: .key names it, .value is what it was given."""


class FileError(Error, OSError):
    """A file that cannot be read or written: .path names it, .reason says why."""


class CheckpointError(Error, ValueError):
    """A checkpoint that cannot make a world: not one, truncated, of another version, out of range."""


class SettingsWarning(UserWarning):
    """Something the settings reader could not use; .file and .line say where (line 0: the count of the rest)."""
