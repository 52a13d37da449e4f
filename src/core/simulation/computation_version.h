#pragma once

#include <cstdint>

// Bumped by every change that alters the numbers of a seeded run (an order of
// draws, a formula, a math library). A checkpoint records it, and one written
// under another computation version is refused: it could not go on as it would have.
// 1: the C library's exp, sin and cos; 2: SLEEF's; 3: our own (docs/deterministic-math.md).
inline constexpr int32_t ComputationVersion = 3;
