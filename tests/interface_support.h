#pragma once

#include <vector>

#include "minebots/world.h"

// A generation's weights: a different small value for every weight.
inline std::vector<double> SomeWeights(const minebots::World& World, double Scale)
{
    std::vector<double> Weights(World.SweeperCount() * World.WeightCount());
    for (size_t k = 0; k < Weights.size(); ++k)
        Weights[k] = Scale * static_cast<double>(k % 7) - 0.3;
    return Weights;
}
