"""Checks the ONNX models of champions: check_models.py HEADLESS NETWORK_OUTPUTS PYTHON_MODULE_DIR WORK.
PYTHON_MODULE_DIR is empty where the module is not built.

For each network shape, one run exports its champion; onnx's checker takes the model, onnxruntime's
tracks agree with the network of --save-best to 1e-12, and the same champion comes out of a resumed
checkpoint and of the Python module.
"""

import json
import os
import subprocess
import sys

import numpy as np
import onnx
import onnx.numpy_helper
import onnxruntime

HEADLESS, NETWORK_OUTPUTS, MODULE_DIR, WORK = sys.argv[1:5]
ROWS = 10_000
SHAPES = {
    "shipped": [],
    # Without an elite, only the generation's best that the run keeps is the champion.
    "no hidden layer, no elite": ["iNumHidden=0", "iNumElite=0"],
    "two hidden layers, response 0.7": ["iNumHidden=2", "iNeuronsPerHiddenLayer=5", "dActivationResponse=0.7"],
}


def run(*arguments):
    subprocess.run(arguments, check=True, stdout=subprocess.DEVNULL)


def initializers(model):
    return {tensor.name: onnx.numpy_helper.to_array(tensor) for tensor in model.graph.initializer}


def check_structure(model, best):
    settings = best["settings"]
    onnx.checker.check_model(model, full_check=True)
    assert [(o.domain, o.version) for o in model.opset_import] == [("", 13)]
    layers = settings["iNumHidden"] + 1
    assert [n.op_type for n in model.graph.node] == ["MatMul", "Add", "Div", "Sigmoid"] * layers
    (inputs,), (tracks,) = model.graph.input, model.graph.output
    for value, columns in ((inputs, settings["iNumInputs"]), (tracks, settings["iNumOutputs"])):
        tensor = value.type.tensor_type
        assert tensor.elem_type == onnx.TensorProto.DOUBLE
        assert [(d.dim_param, d.dim_value) for d in tensor.shape.dim] == [("N", 0), ("", columns)], value
    assert (inputs.name, tracks.name) == ("inputs", "tracks")
    metadata = {entry.key: entry.value for entry in model.metadata_props}
    assert json.loads(metadata["minebots.settings"])["iNumHidden"] == settings["iNumHidden"]
    assert metadata["minebots.seed"] == "1"
    assert int(metadata["minebots.generation"]) == best["generation"]
    assert float(metadata["minebots.fitness"]) == best["fitness"]
    assert len(metadata["minebots.state_hash"]) == 16


def check_outputs(path, best_path, name):
    reference = os.path.join(WORK, name + ".bin")
    run(NETWORK_OUTPUTS, best_path, str(ROWS), reference)
    with open(best_path) as file:
        settings = json.load(file)["settings"]
    rows = np.fromfile(reference).reshape(ROWS, settings["iNumInputs"] + settings["iNumOutputs"])
    inputs, expected = rows[:, : settings["iNumInputs"]], rows[:, settings["iNumInputs"] :]
    session = onnxruntime.InferenceSession(path, providers=["CPUExecutionProvider"])
    (tracks,) = session.run(["tracks"], {"inputs": inputs})
    assert tracks.dtype == np.float64 and tracks.shape == expected.shape
    error = np.max(np.abs(tracks - expected))
    assert error <= 1e-12, f"{name}: onnxruntime differs from the network by {error}"
    return error


def python_export(shape, path):
    """The champion of the same run through the Python module, in the system's Python beside it."""
    overrides = {key: json.loads(value) for key, value in (setting.split("=") for setting in shape + ["iNumTicks=200"])}
    script = (
        "import json, sys, minebots\n"
        "world = minebots.World(minebots.Settings().replace(**json.loads(sys.argv[2])), 1)\n"
        "world.run_generations(3)\n"
        "world.export_onnx(sys.argv[1])\n"
    )
    environment = {**os.environ, "PYTHONPATH": MODULE_DIR}
    subprocess.run(["/usr/bin/python3", "-c", script, path, json.dumps(overrides)], check=True, env=environment)


def main():
    checks = 0
    for name, shape in SHAPES.items():
        stem = os.path.join(WORK, name.replace(" ", "_").replace(",", ""))
        sets = [argument for setting in shape + ["iNumTicks=200"] for argument in ("--set", setting)]
        run(HEADLESS, "--seed", "1", "--generations", "3", *sets, "--save-best", stem + ".json",
            "--export-onnx", stem + ".onnx", "--checkpoint", stem + "-run.json")
        with open(stem + ".json") as file:
            best = json.load(file)
        model = onnx.load(stem + ".onnx")
        check_structure(model, best)
        error = check_outputs(stem + ".onnx", stem + ".json", name)
        # The same network from the checkpoint of the run and from the Python module.
        run(HEADLESS, "--resume", stem + "-run.json", "--generations", "0", "--export-onnx", stem + "-resumed.onnx")
        others = ["-resumed.onnx"]
        if MODULE_DIR:
            python_export(shape, stem + "-python.onnx")
            others.append("-python.onnx")
        weights = initializers(model)
        for other in others:
            again = initializers(onnx.load(stem + other))
            assert again.keys() == weights.keys() and all(np.array_equal(again[k], weights[k]) for k in weights), other
        print(f"{name}: valid, largest difference {error:.3g}, the same champion from", ", ".join(others))
        checks += 1
    print(f"{checks} passed, 0 failed")


main()
