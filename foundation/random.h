#pragma once

#include <cstdint>
#include <random>

// The one program-wide generator. Its sequence is fixed by the C++ standard,
// so a seeded run gives the same numbers with every standard library.
std::mt19937_64& RandomEngine();

void SeedRandom(uint64_t Seed);

// Seeds from the clock and returns the seed, so a run can be repeated.
uint64_t SeedRandomFromClock();

// An integer from Low to High - 1 (Low when High <= Low); always one engine call.
int32_t RandomInRange(int32_t Low, int32_t High);

// A double in [0, 1); one engine call.
double RandomUnit();

// The first of two RandomUnit draws minus the second: triangular on (-1, 1).
double RandomSigned();

// Lower bound first, so MinValue > MaxValue gives MaxValue.
void ClampValue(double& Value, double MinValue, double MaxValue);
