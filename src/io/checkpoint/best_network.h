#pragma once

#include <nlohmann/json.hpp>

#include "core/simulation/controller.h"

inline constexpr const char* BestNetworkFormat = "minebots-network";
inline constexpr int64_t BestNetworkVersion = 1;

// The network of the sweeper that earned the most in the last generation
// completed, the first by index among equals, as it was before breeding: its
// shape and weights in flat order, its fitness and generation, and the settings
// it needs to run. Raises minebots::Error where GenerationBestOf does.
nlohmann::ordered_json BestNetworkOf(const minebots::detail::World& World);

// The best of the last generation that World completed, which BestNetworkOf and the ONNX model hold.
// Raises minebots::Error, with the reason, where there is none: before any generation has ended, or
// after resuming a checkpoint that does not carry one until a generation ends.
const TGenerationBest& GenerationBestOf(const minebots::detail::World& World);
