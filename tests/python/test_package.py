"""The package against what it says of itself: its extras, docstrings, stubs and version."""

import ast
import inspect
import os
import pathlib
import subprocess
import sys
from importlib import metadata

import pytest

import minebots
from conftest import run_headless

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


def test_the_examples_extras_bring_what_the_examples_import():
    project = tomllib.loads((ROOT / "pyproject.toml").read_text())["project"]
    needed = set().union(*map(imported_distributions, (ROOT / "examples" / "python").glob("*.py"))) - {"minebots"}
    dependencies = {requirement_name(requirement) for requirement in project["dependencies"]}
    extras = project["optional-dependencies"]["examples"] + project["optional-dependencies"]["learners"]
    extra = {requirement_name(requirement) for requirement in extras} - {"minebots"}
    assert extra == needed - dependencies


def public_names(namespace):
    return {name for name in vars(namespace) if not name.startswith("_")}


def test_every_class_method_and_property_says_what_it_does():
    classes = [minebots.Settings, minebots.World] + [getattr(minebots, name) for name in minebots.__all__
                                                     if isinstance(getattr(minebots, name), type)]
    for cls in classes:
        for name in public_names(cls) | {"__init__"} & set(vars(cls)):
            doc = inspect.getdoc(getattr(cls, name)) or ""
            # pybind11 puts the signature first: the text must say more than that.
            described = doc.split("\n\n", 1)[-1] if doc.startswith(f"{name}(") else doc
            assert described.strip(), f"{cls.__name__}.{name} has no docstring"
    assert all(inspect.getdoc(cls) for cls in classes)


def test_the_stubs_name_what_the_module_has():
    stubs = ast.parse((pathlib.Path(minebots.__file__).parent / "_core.pyi").read_text())
    stubbed = {node.name: {item.name for item in node.body if isinstance(item, ast.FunctionDef)}
               for node in stubs.body if isinstance(node, ast.ClassDef)}
    for name, members in stubbed.items():
        cls = getattr(minebots._core, name)
        assert {member for member in members if not member.startswith("_")} == public_names(cls), name
    assert set(stubbed) == {name for name, value in vars(minebots._core).items() if isinstance(value, type)}


def compiled_docstring(obj, name):
    """What the compiled module says of obj, in one line, without the signature that pybind11 puts first."""
    doc = inspect.getdoc(obj) or ""
    if doc.startswith(f"{name}("):
        doc = doc.partition("\n\n")[2]
    return " ".join(doc.split()) or None


def stub_docstrings():
    """(name, the stub's docstring, the module's) for the module, each class, function and member that the stubs define."""
    stubs = ast.parse((pathlib.Path(minebots.__file__).parent / "_core.pyi").read_text())

    def stubbed(node):
        doc = ast.get_docstring(node)
        return " ".join(doc.split()) if doc else None

    yield "_core", stubbed(stubs), compiled_docstring(minebots._core, "_core")
    for node in stubs.body:
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            value = getattr(minebots._core, node.name)
            yield node.name, stubbed(node), compiled_docstring(value, node.name)
        if isinstance(node, ast.ClassDef):
            for item in node.body:
                if isinstance(item, ast.FunctionDef):
                    member = getattr(value, item.name)
                    yield f"{node.name}.{item.name}", stubbed(item), compiled_docstring(member, item.name)


def test_the_stubs_say_what_the_module_says():
    # The reference is made from the stubs: a docstring of the module that they lack, or one that
    # has changed since, would not reach it.
    for name, stubbed, compiled in stub_docstrings():
        assert stubbed == compiled, name
        member = name.rpartition(".")[2]
        if not member.startswith("_") or member == "__init__":
            assert compiled, f"{name} has no docstring"


@pytest.mark.skipif(tuple(int(part) for part in (os.environ.get("MINEBOTS_PYBIND11") or "99").split(".")[:2]) >= (2, 12),
                    reason="a module built with pybind11 2.12 or later reads numpy 2 as well")
def test_a_module_that_cannot_read_numpy_2_refuses_to_load_beside_it(tmp_path):
    (tmp_path / "numpy").mkdir()
    (tmp_path / "numpy" / "__init__.py").write_text('__version__ = "2.1.0"\n')
    path = os.pathsep.join([str(tmp_path), *sys.path])
    loading = subprocess.run([sys.executable, "-c", "import minebots"], env={**os.environ, "PYTHONPATH": path},
                             capture_output=True, text=True)
    assert loading.returncode != 0
    built_with = ".".join(os.environ["MINEBOTS_PYBIND11"].split(".")[:2])
    assert (f"ImportError: minebots: this build of its module (pybind11 {built_with}) reads numpy 1's arrays only, and "
            "numpy 2.1.0 is installed: install numpy<2, or build the module with pybind11 2.12 or later") in loading.stderr


def test_the_version_is_the_programs(tmp_path):
    assert run_headless("--version").decode().split() == ["minebots-headless", minebots.__version__]
