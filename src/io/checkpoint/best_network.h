#pragma once

#include <nlohmann/json.hpp>

#include "core/simulation/world.h"

inline constexpr const char* BestNetworkFormat = "minebots-network";
inline constexpr int64_t BestNetworkVersion = 1;

// The network of the sweeper that earned the most in the generation now
// ending, the first by index among equals: its shape and weights in flat
// order, its fitness and generation, and the settings it needs to run. Taken
// while the controller stands at the generation's end, before breeding.
nlohmann::ordered_json BestNetworkOf(const TWorld& World);
