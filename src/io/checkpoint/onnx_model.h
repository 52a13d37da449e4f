#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/foundation/params.h"
#include "core/foundation/vector.h"
#include "core/simulation/controller.h"

// The network that Settings shape, with these weights in flat order, as an ONNX model (opset 13):
// input "inputs", double [N, iNumInputs] with N free; output "tracks", double [N, iNumOutputs]. Each
// layer is a MatMul with its weights as an [in, out] initializer, an Add of the bias weights times
// dBias, a Div by dActivationResponse and a Sigmoid. Metadata goes out as the model's metadata_props.
std::string OnnxModelOf(const TParams& Settings, const TVector& Weights,
    const std::vector<std::pair<std::string, std::string>>& Metadata);

// The best network of World (GenerationBestOf) as an ONNX model, with the run's settings, seed, state
// hash, and the network's generation and fitness in its metadata.
std::string ChampionOnnx(const minebots::detail::World& World);
