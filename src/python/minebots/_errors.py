"""The exceptions and the warning of minebots; their text is what the programs print. Each error is
also the built-in class that Python code catches for its kind: ValueError, TypeError, OSError."""


class Error(Exception):
    """Every error of minebots."""


class ArgumentTypeError(Error, TypeError):
    """An argument of a type that the call does not take, such as text for a number of frames."""


class ArgumentValueError(Error, ValueError):
    """An argument whose value the call cannot use, such as a negative count or weights of the wrong shape."""


class SettingsError(Error, ValueError):
    """A setting that cannot be read or cannot make a world: .key names it, .value is what it was given."""

    key: str
    value: str


class UnknownSettingError(SettingsError, KeyError):
    """A key that names no setting, as settings[key] raises it; the text names the nearest key."""

    __str__ = Exception.__str__  # the message as it is, not quoted as a KeyError's key


class FileError(Error, OSError):
    """A file that cannot be read or written: .path names it, .reason says why."""

    path: str
    reason: str


class CheckpointError(Error, ValueError):
    """A checkpoint that cannot make a world: not one, truncated, of another version, out of range."""


class SettingsWarning(UserWarning):
    """Something the settings reader could not use; .file and .line say where (line 0: the count of the rest)."""

    file: str
    line: int
