import pickle
import re
import warnings

import numpy as np
import pytest

import minebots
from conftest import SHIPPED, headless_error


def test_defaults_are_the_shipped_file():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        shipped = minebots.Settings.load(SHIPPED)
    assert shipped == minebots.Settings()
    assert minebots.Settings()["iNumSweepers"] == 30 and type(minebots.Settings()["iNumSweepers"]) is int
    assert minebots.Settings()["dMutationRate"] == 0.1
    assert list(minebots.Settings().as_dict()) == minebots.Settings.keys()


def test_replace_reads_values_by_the_files_rules():
    base = minebots.Settings()
    changed = base.replace(iNumSweepers="0x3C", dMutationRate=0.2, iNumMines=50, dMaxTurnRate="3e-1", inumelite="$6")
    assert (changed["iNumSweepers"], changed["dMutationRate"], changed["iNumMines"]) == (60, 0.2, 50)
    assert (changed["dMaxTurnRate"], changed["iNumElite"]) == (0.3, 6)
    assert base["iNumSweepers"] == 30
    assert minebots.Settings.from_text(changed.text()) == changed
    assert pickle.loads(pickle.dumps(changed)) == changed
    # numpy's numbers, a float32 by the double it stands for, and blanks around text, as a file has them.
    numbers = base.replace(dMutationRate=np.float32(0.2), iNumMines=np.int64(50), dBias=" -1.5\t")
    assert (numbers["dMutationRate"], numbers["iNumMines"], numbers["dBias"]) == (float(np.float32(0.2)), 50, -1.5)


# Each bad override, and the line minebots-headless writes for the same --set.
@pytest.mark.parametrize("key, value", [("iNumSweeper", 1), ("iNumSweepers", "many"), ("iNumSweepers", 2.5),
                                        ("dMutationRate", "0,2"), ("dMutationRate", float("nan"))])
def test_bad_overrides_raise_the_programs_message(key, value):
    with pytest.raises(minebots.SettingsError) as raised:
        minebots.Settings().replace(**{key: value})
    assert isinstance(raised.value, ValueError)
    assert raised.value.key == key
    assert str(raised.value) in headless_error("--set", f"{key}={value}", "--generations", 1)


def test_an_override_of_no_number_or_text_is_a_type_error():
    with pytest.raises(TypeError, match="dMutationRate takes a number or text, not bool"):
        minebots.Settings().replace(dMutationRate=True)


# Settings that make no world, or would fail in its first frame or at its first generation's end, are
# refused when it is made, naming the setting.
@pytest.mark.parametrize("key, value", [("iNumSweepers", 0), ("iNumHidden", 2_000_000_000), ("iNumOutputs", 0),
                                        ("iNumMines", 0), ("iNumElite", 40)])
def test_settings_that_cannot_run_raise_the_programs_message(key, value):
    settings = minebots.Settings().replace(**{key: value})
    with pytest.raises(minebots.SettingsError) as raised:
        minebots.World(settings, 1)
    assert raised.value.key == key
    assert str(raised.value) in headless_error("--set", f"{key}={value}", "--generations", 1)
    with pytest.raises(minebots.SettingsError, match=re.escape(str(raised.value))):
        settings.validate()


def test_warnings_name_file_and_line(tmp_path):
    path = tmp_path / "odd.ini"
    path.write_text("[Settings]\niNumMine=3\niNumSweepers=7\niNumSweepers=8\n")
    with pytest.warns(minebots.SettingsWarning) as caught:
        settings = minebots.Settings.load(path)
    assert settings["iNumSweepers"] == 7 and settings["iNumMines"] == 0
    assert [(w.message.file, w.message.line) for w in caught] == [(str(path), 2), (str(path), 4)]
    assert "did you mean iNumMines?" in str(caught[0].message)
    program = headless_error("--params", path, "--strict", "--generations", 1)
    for warning in caught:
        assert str(warning.message) in program
    with pytest.raises(minebots.SettingsError, match=r"odd\.ini: line 2: "):
        minebots.Settings.load(path, strict=True)


def test_warnings_past_ten_are_counted():
    with pytest.warns(minebots.SettingsWarning) as caught:
        minebots.Settings.from_text("[Settings]\n" + "nonsense\n" * 13)
    assert [w.message.line for w in caught] == list(range(2, 12)) + [0]
    assert str(caught[-1].message) == "and 3 more warnings"


def test_warnings_can_be_made_errors_by_pythons_filter():
    with warnings.catch_warnings():
        warnings.simplefilter("error", minebots.SettingsWarning)
        with pytest.raises(minebots.SettingsWarning, match="line 1: "):
            minebots.Settings.from_text("iNumSweepers=3")


def test_a_missing_file_is_an_os_error(tmp_path):
    missing = tmp_path / "missing.ini"
    with pytest.raises(minebots.FileError) as raised:
        minebots.Settings.load(missing)
    assert isinstance(raised.value, OSError)
    assert (raised.value.path, raised.value.reason) == (str(missing), "No such file or directory")


def test_an_unknown_key_is_a_key_error():
    with pytest.raises(KeyError, match="did you mean iNumMines"):
        minebots.Settings()["iNumMine"]
