/*
 * All draws come from one shared engine, so an extra or missing draw shifts the later numbers of a
 * seeded run.
 */
#include "foundation/random.h"

#include <chrono>

std::mt19937_64& RandomEngine()
{
    static std::mt19937_64 Engine;
    return Engine;
}

void SeedRandom(uint64_t Seed)
{
    RandomEngine().seed(Seed);
}

uint64_t SeedRandomFromClock()
{
    const auto Seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    SeedRandom(Seed);
    return Seed;
}

int32_t RandomInRange(int32_t Low, int32_t High)
{
    // 64 bits, since High - Low can exceed an int32_t.
    const int64_t Span = int64_t{High} - Low;
    // Drawn even for an empty range, so the bounds never change how far the sequence advances.
    const uint64_t Word = RandomEngine()();
    // Multiply-shift keeps the result independent of the standard library.
    const int64_t Offset = Span > 0 ? static_cast<int64_t>(((Word >> 32) * static_cast<uint64_t>(Span)) >> 32) : 0;
    return static_cast<int32_t>(Low + Offset);
}

double RandomUnit()
{
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
    return static_cast<double>(RandomEngine()() >> 11) * 0x1.0p-53;
}

double RandomSigned()
{
    // Two statements: the order of an expression's operands is unspecified.
    const double First = RandomUnit();
    const double Second = RandomUnit();
    return First - Second;
}

void ClampValue(double& Value, double MinValue, double MaxValue)
{
    // Negated so that NaN also becomes MinValue.
    if (!(Value >= MinValue))
        Value = MinValue;
    if (Value > MaxValue)
        Value = MaxValue;
}
