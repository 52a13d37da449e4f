#pragma once

#include <array>
#include <cstdint>
#include <random>

// The state of the engine as the C++ standard defines it: the last 312 words
// of the recurrence, oldest first. Standard libraries keep and print it in
// forms of their own, so it is taken and given back only through the standard
// interface: the words the engine draws, and seeding from a sequence.
using TEngineState = std::array<uint64_t, std::mt19937_64::state_size>;

// Of the oldest word only the upper 33 bits take part in any later draw; its
// lower 31 bits are given as 0.
TEngineState EngineState(const std::mt19937_64& Engine);

// An engine that draws what the engine of State would draw. Throws on the one
// state that cannot be seeded: all zero but for the lower bits of the oldest word.
std::mt19937_64 EngineFromState(const TEngineState& State);
