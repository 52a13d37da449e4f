#pragma once

#include <cstdint>
#include <random>

class TController;

// One number for everything that decides the rest of a run: every genome,
// sweeper and mine, the counters, both histories and the engine's position.
// Two runs that agree on it agree on every later frame.
uint64_t StateHash(const TController& Controller, const std::mt19937_64& Engine);
