"""Builds the module's extension with the project's own CMake build, for pip install without the
package index: Debian's pybind11 and numpy, pip install --no-index --no-build-isolation src/python."""

import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

PROJECT = pathlib.Path(__file__).resolve().parents[2]
VERSION = re.search(r"project\(Minebots VERSION ([0-9.]+)", (PROJECT / "CMakeLists.txt").read_text()).group(1)


class CMakeBuild(build_ext):
    """Configures the module and the libraries under it for this interpreter, as pip's build of the
    root's pyproject.toml does, in a folder of the project's that a later install builds on."""

    def build_extension(self, extension):
        folder = PROJECT / "build-offline"
        configure = ["cmake", "-S", PROJECT, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                     "-DMINEBOTS_PYTHON_PACKAGE=ON", f"-DPython3_EXECUTABLE={sys.executable}"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", folder, "--target", "minebots_python"], check=True)
        built = next((folder / "python" / "minebots").glob("_core.*"))
        target = pathlib.Path(self.get_ext_fullpath(extension.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(version=VERSION, ext_modules=[Extension("minebots._core", sources=[])], cmdclass={"build_ext": CMakeBuild})
