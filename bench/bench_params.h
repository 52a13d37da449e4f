#pragma once

#include "foundation/params.h"
#include "foundation/random.h"

// Benchmarks run on the shipped settings with a fixed seed.
inline void UseShippedParams()
{
    Params = TParams::FromFile(DefaultParamsPath());
    SeedRandom(1);
}
