import json
import subprocess

import numpy as np
import pytest
from PIL import Image

import minebots
from conftest import QUICK, WEBM, run_headless, set_options

# A generation of 300 frames is 301 pictures: its first frame, then one after every frame.
FRAMES = QUICK["iNumTicks"] + 1


def probed(path):
    """Frame count and size of a file as ffprobe reads it."""
    done = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_entries",
                           "stream=nb_read_frames,width,height", "-of", "json", path],
                          capture_output=True, timeout=60, check=True)
    stream = json.loads(done.stdout)["streams"][0]
    return int(stream["nb_read_frames"]), (stream["width"], stream["height"])


@pytest.mark.parametrize("choices, options, frames, size", [
    ({}, [], 2 * FRAMES, (400, 400)),
    ({"generations": [1, 3], "layout": "side", "every": 7}, ["--record-generations", "1,3", "--record-layout", "side",
                                                             "--record-frames", "7"], 43, (802, 400)),
    ({"generations": [2], "every": 50, "trails": False, "legend": False, "caption": False}, None, 7, (400, 400)),
])
def test_a_recording_is_the_headless_programs_file(tmp_path, choices, options, frames, size):
    world = minebots.World(minebots.Settings().replace(**QUICK), 4)
    world.record(tmp_path / "python.gif", **choices)
    last = choices.get("generations", [0, 40])[-1]
    assert (world.generation, world.frame) == (last + 1, 0)
    with Image.open(tmp_path / "python.gif") as gif:
        assert (gif.n_frames, gif.size) == (frames, size)
    assert probed(tmp_path / "python.gif") == (frames, size)
    if options is not None:
        run_headless("--seed", 4, "--generations", last + 1, "--record", tmp_path / "headless.gif", *options,
                     *set_options(QUICK))
        assert (tmp_path / "python.gif").read_bytes() == (tmp_path / "headless.gif").read_bytes()


def test_the_frames_are_the_worlds_pictures_side_by_side(tmp_path):
    plain = {"trails": False, "legend": False, "caption": False, "every": 100}
    minebots.World(minebots.Settings().replace(**QUICK), 5).record(tmp_path / "run.gif", generations=[0, 2],
                                                                  layout="side", **plain)
    world = minebots.World(minebots.Settings().replace(**QUICK), 5)
    world.step(200)
    first = world.render()
    world.run_generations(2)
    world.step(200)
    with Image.open(tmp_path / "run.gif") as gif:
        gif.seek(2)
        frame = np.asarray(gif.convert("RGB"))
    assert (frame[:, :400] == first).all() and (frame[:, 402:] == world.render()).all()


@pytest.mark.skipif(not WEBM, reason="built for GIF only")
def test_webm_has_the_gifs_frames_and_size(tmp_path):
    minebots.World(minebots.Settings().replace(**QUICK), 2).record(tmp_path / "run.webm", generations=[0, 1], every=10)
    assert probed(tmp_path / "run.webm") == (62, (400, 400))
    run_headless("--seed", 2, "--generations", 2, "--record", tmp_path / "side.webm", "--record-generations", "0,1",
                 "--record-layout", "side", "--record-frames", 10, *set_options(QUICK))
    assert probed(tmp_path / "side.webm") == (31, (802, 400))


@pytest.mark.skipif(WEBM, reason="built with WebM")
def test_a_build_for_gif_only_says_how_to_build_one_with_webm(tmp_path):
    world = minebots.World(minebots.Settings().replace(**QUICK), 2)
    with pytest.raises(minebots.ArgumentValueError) as refused:
        world.record(tmp_path / "run.webm", generations=[1])
    assert str(refused.value).startswith(f"this build records GIF only, not {tmp_path / 'run.webm'}: ")
    assert "MINEBOTS_WEBM=ON" in str(refused.value) and "\n" not in str(refused.value)
    assert not (tmp_path / "run.webm").exists() and (world.generation, world.frame) == (0, 0)


@pytest.mark.parametrize("call, error, message", [
    (lambda world, path: world.record(path, generations=[0]), minebots.ArgumentValueError,
     "generation 0 cannot be recorded"),
    (lambda world, path: world.record(path, generations=[5, 3]), minebots.ArgumentValueError,
     "each larger than the one before"),
    (lambda world, path: world.record(path, generations=[2], every=0), minebots.ArgumentValueError, "every Nth frame"),
    (lambda world, path: world.record(path, layout="diagonal"), minebots.ArgumentValueError,
     "it can be sequence or side"),
    (lambda world, path: world.record(path.with_suffix(".png")), minebots.ArgumentValueError,
     "FILE.gif or FILE.webm, not"),
    (lambda world, path: world.record(path, generations="1"), minebots.ArgumentTypeError,
     "the generations must be a list of whole numbers, not str"),
])
def test_recordings_that_cannot_be_made_are_refused(tmp_path, call, error, message):
    world = minebots.World(minebots.Settings().replace(**QUICK), 1)
    world.step(10)
    with pytest.raises(error, match=message):
        call(world, tmp_path / "run.gif")
    assert not (tmp_path / "run.gif").exists()
    assert (world.generation, world.frame) == (0, 10)
