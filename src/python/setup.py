"""Builds the module's extension with the project's own CMake build, for pip install."""

import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

PROJECT = pathlib.Path(__file__).resolve().parents[2]


class CMakeBuild(build_ext):
    """Configures the project for this interpreter and builds only the module and what it links."""

    def build_extension(self, extension):
        folder = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", PROJECT, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                     "-DMINEBOTS_BENCHMARKS=OFF", f"-DPython3_EXECUTABLE={sys.executable}"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", folder, "--target", "minebots_python"], check=True)
        built = next((folder / "python" / "minebots").glob("_core.*"))
        target = pathlib.Path(self.get_ext_fullpath(extension.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(ext_modules=[Extension("minebots._core", sources=[])], cmdclass={"build_ext": CMakeBuild})
