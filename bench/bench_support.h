#pragma once

#include <cmath>

#include "foundation/params.h"
#include "foundation/random.h"

// Benchmarks run on the shipped settings with a fixed seed.
inline void UseShippedParams()
{
    Params = TParams::FromFile(DefaultParamsPath());
    SeedRandom(1);
}

// One neuron of the bare loops the benchmarks compare with: weights in flat order, bias last.
inline double BareNeuron(const double*& Weight, const double* Inputs, int Count)
{
    double Net = 0;
    for (int k = 0; k < Count; ++k)
        Net += Inputs[k] * *Weight++;
    Net += *Weight++ * Params.dBias;
    return 1 / (1 + std::exp(-Net / Params.dActivationResponse));
}
