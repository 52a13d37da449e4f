#pragma once

#include <cstdint>

class TController;
class TRandom;
namespace minebots::detail {
class World;
}

// One number for everything that decides the rest of a run: every genome,
// sweeper and mine, the counters, both histories and the engine's position.
// Two runs that agree on it agree on every later frame.
uint64_t StateHash(const TController& Controller, const TRandom& Random);
uint64_t StateHash(const minebots::detail::World& World);
