"""The package's metadata against what it is for: the examples' extra brings what they import."""

import ast
import pathlib
import sys
from importlib import metadata

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
tomllib = pytest.importorskip("tomllib")  # Python 3.11 on


def requirement_name(requirement):
    """The distribution that a requirement names, without its version or extras."""
    for end in "<>=!~[; ":
        requirement = requirement.split(end)[0]
    return requirement.lower()


def imported_distributions(script):
    """The distributions of every package that a script imports, the standard library left out."""
    distributions = metadata.packages_distributions()
    names = set()
    for node in ast.walk(ast.parse(script.read_text())):
        if isinstance(node, ast.Import):
            modules = [alias.name for alias in node.names]
        elif isinstance(node, ast.ImportFrom):
            modules = [node.module]
        else:
            continue
        for top in {module.split(".")[0] for module in modules} - set(sys.stdlib_module_names):
            names.update(name.lower() for name in distributions.get(top, [top]))
    return names


def test_the_examples_extra_brings_what_the_examples_import():
    project = tomllib.loads((ROOT / "pyproject.toml").read_text())["project"]
    needed = set().union(*map(imported_distributions, (ROOT / "examples" / "python").glob("*.py"))) - {"minebots"}
    dependencies = {requirement_name(requirement) for requirement in project["dependencies"]}
    extra = {requirement_name(requirement) for requirement in project["optional-dependencies"]["examples"]} - {"minebots"}
    assert extra == needed - dependencies
