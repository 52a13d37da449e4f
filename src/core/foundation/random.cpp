/*
 * Makes integers and doubles from the words of a 64-bit Mersenne Twister by plain arithmetic. Each
 * draw advances the one engine, so adding, dropping or reordering a call changes the numbers that
 * follow.
 */
#include "core/foundation/random.h"

#include <vector>

int32_t TRandom::RandomInRange(int32_t Low, int32_t High)
{
    // Taken in 64 bits, since the span can reach 4294967295. With Low 0 and High 10, an upper
    // half-word of 0x80000000 gives offset 5.
    const int64_t Span = int64_t{High} - Low;
    const uint64_t Word = Engine();
    // Multiply-shift keeps the result independent of the standard library.
    const int64_t Offset = Span > 0 ? static_cast<int64_t>(((Word >> 32) * static_cast<uint64_t>(Span)) >> 32) : 0;
    return static_cast<int32_t>(Low + Offset);
}

double TRandom::RandomUnit()
{
    // The 53 bits kept fit a double exactly, so nothing rounds up to 1.
    return static_cast<double>(Engine() >> 11) * 0x1.0p-53;
}

double TRandom::RandomSigned()
{
    // Two statements: the order of an expression's operands is unspecified.
    const double First = RandomUnit();
    const double Second = RandomUnit();
    return First - Second;
}

TRandom TRandom::Derived(std::initializer_list<uint64_t> Words)
{
    std::vector<uint32_t> Halves;
    Halves.reserve(2 * Words.size());
    for (const uint64_t Word : Words) {
        Halves.push_back(static_cast<uint32_t>(Word));
        Halves.push_back(static_cast<uint32_t>(Word >> 32));
    }
    std::seed_seq Sequence(Halves.begin(), Halves.end());
    return TRandom(Sequence);
}
