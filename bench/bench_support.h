#pragma once

#include <cmath>

#include "core/foundation/params.h"
#include "core/foundation/random.h"
#include "io/files/settings_file.h"

// Benchmarks run on the shipped settings with a fixed seed.
inline TParams ShippedSettings()
{
    return ParamsFromFile(DefaultParamsPath());
}

// One neuron of the bare loops the benchmarks compare with: weights in flat order, bias last.
inline double BareNeuron(const double*& Weight, const double* Inputs, int Count, const TParams& Settings)
{
    double Net = 0;
    for (int k = 0; k < Count; ++k)
        Net += Inputs[k] * *Weight++;
    Net += *Weight++ * Settings.dBias;
    return 1 / (1 + std::exp(-Net / Settings.dActivationResponse));
}
