#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>

// The random numbers of one simulation. The engine's sequence is fixed by the
// C++ standard and the draws are computed from its words by fixed formulas, so
// a seeded run gives the same numbers with every standard library.
class TRandom {
public:
    explicit TRandom(uint64_t Seed) : Engine(Seed) {}
    // A stream of its own for a tuple of words, such as (kind, seed, generation, number): std::seed_seq
    // over the words' 32-bit halves, low half first, seeds the engine. The standard defines both
    // algorithms word for word, so every standard library derives the same stream, and seed_seq
    // spreads every input bit over the whole of the engine's state.
    static TRandom Derived(std::initializer_list<uint64_t> Words);

    // An integer from Low to High - 1 (Low when High <= Low); always one engine call.
    int32_t RandomInRange(int32_t Low, int32_t High);
    // A double in [0, 1); one engine call.
    double RandomUnit();
    // The first of two RandomUnit draws minus the second: triangular on (-1, 1).
    double RandomSigned();

    std::mt19937_64 Engine;

private:
    explicit TRandom(std::seed_seq& Words) : Engine(Words) {}
};

// Lower bound first, so MinValue > MaxValue gives MaxValue.
inline void ClampValue(double& Value, double MinValue, double MaxValue)
{
    if (!(Value >= MinValue))
        Value = MinValue;
    if (Value > MaxValue)
        Value = MaxValue;
}
