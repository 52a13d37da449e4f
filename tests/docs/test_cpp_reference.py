"""scripts/cpp-reference: which declarations need a comment, and what the reference shows of them."""

import importlib.machinery
import importlib.util
from pathlib import Path

import pytest

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "cpp-reference"
loader = importlib.machinery.SourceFileLoader("cpp_reference", str(SCRIPT))
reference = importlib.util.module_from_spec(importlib.util.spec_from_loader("cpp_reference", loader))
loader.exec_module(reference)

HEADER = """#pragma once

class THidden;

namespace minebots {

// A thing with parts.
class Thing {
public:
    // Made from its parts.
    explicit Thing(int Parts = {});
    ~Thing();
    Thing(const Thing& Other);
    Thing& operator=(Thing&&) noexcept;

    // How many parts, and whether it has any.
    int Count() const { return FParts; }
    bool Empty() const
    {
        return FParts == 0;
    }

    int Weight() const;
    double Scale = 1; // of its drawing
    double Angle = 0;

private:
    int Secret() const;
    int FParts;
};

struct Plain {
    int Named; // a comment after it
    int Bare;
};

int Loose(int Value);

}
"""


@pytest.fixture
def header(tmp_path):
    path = tmp_path / "thing.h"
    path.write_text(HEADER)
    return path


def test_only_public_declarations_without_a_comment_are_named(header):
    missing = [line.split(": ", 1)[1] for line in reference.undocumented(header)]
    assert missing == ["int Weight() const;", "double Angle = 0;", "struct Plain", "int Bare;", "int Loose(int Value);"]


def test_the_reference_shows_signatures_without_bodies_and_one_comment_for_a_group(header):
    text = reference.markdown([header])
    assert "### Thing" in text and "### Plain" in text
    assert "int Count() const;\nbool Empty() const;\n```\n\nHow many parts, and whether it has any." in text
    assert "explicit Thing(int Parts = {});" in text
    assert "double Scale = 1; // of its drawing" in text
    assert "Secret" not in text and "THidden" not in text and "return" not in text


def test_the_check_fails_and_names_the_line(header, capsys):
    assert reference.main(["--check", str(header)]) == 1
    assert f"{header}:23: int Weight() const;: no comment says what it is" in capsys.readouterr().out
