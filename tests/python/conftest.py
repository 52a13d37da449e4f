"""What the module's tests share: the headless program, run as a user runs it."""

import os
import pathlib
import subprocess

import pytest

import minebots

HEADLESS = pathlib.Path(os.environ["MINEBOTS_HEADLESS"])
SHIPPED = HEADLESS.parent / "Params.ini"
# Whether the module was built with WebM (CMake's MINEBOTS_WEBM; the package's build leaves it out).
WEBM = os.environ.get("MINEBOTS_WEBM", "1") == "1"
# A short generation keeps every run of the tests quick.
QUICK = {"iNumTicks": 300, "iNumSweepers": 12}


def run_headless(*arguments):
    """The program's standard output; a failure fails the test with its stderr."""
    done = subprocess.run([HEADLESS, *map(str, arguments)], capture_output=True, timeout=60)
    assert done.returncode == 0, done.stderr.decode()
    return done.stdout


def headless_error(*arguments):
    """The one line that the program writes on stderr when it refuses to run."""
    done = subprocess.run([HEADLESS, *map(str, arguments)], capture_output=True, timeout=60)
    assert done.returncode != 0
    return done.stderr.decode()


def set_options(overrides):
    """The program's --set options for these settings."""
    return [option for key, value in overrides.items() for option in ("--set", f"{key}={value}")]


def shortest(number):
    """A number as the programs write it: in its shortest exact form, integers without a point."""
    return str(int(number)) if number.is_integer() else repr(float(number))


def statistics_csv(world):
    """The statistics CSV of minebots-headless, written from a world's history."""
    best, average = world.history
    rows = [f"{generation},{shortest(b)},{shortest(a)}\n" for generation, (b, a) in enumerate(zip(best, average), 1)]
    return ("generation,best_fitness,average_fitness\n" + "".join(rows)).encode()


@pytest.fixture
def quick():
    return minebots.Settings().replace(**QUICK)
