#include "io/checkpoint/engine_state.h"

#include <algorithm>

#include "core/foundation/faults.h"

namespace {

using TEngine = std::mt19937_64;
constexpr size_t N = TEngine::state_size;
constexpr size_t M = TEngine::shift_size;
constexpr uint64_t LowerMask = (uint64_t{1} << TEngine::mask_bits) - 1;
constexpr uint64_t UpperMask = ~LowerMask;

// Inverts Word ^= (Word >> Shift) & Mask.
uint64_t UndoRightShift(uint64_t Word, int Shift, uint64_t Mask)
{
    uint64_t Result = Word;
    for (int Known = Shift; Known < 64; Known += Shift)
        Result = Word ^ ((Result >> Shift) & Mask);
    return Result;
}

// Inverts Word ^= (Word << Shift) & Mask.
uint64_t UndoLeftShift(uint64_t Word, int Shift, uint64_t Mask)
{
    uint64_t Result = Word;
    for (int Known = Shift; Known < 64; Known += Shift)
        Result = Word ^ ((Result << Shift) & Mask);
    return Result;
}

uint64_t Untemper(uint64_t Output)
{
    uint64_t Word = UndoRightShift(Output, TEngine::tempering_l, ~uint64_t{0});
    Word = UndoLeftShift(Word, TEngine::tempering_t, TEngine::tempering_c);
    Word = UndoLeftShift(Word, TEngine::tempering_s, TEngine::tempering_b);
    return UndoRightShift(Word, TEngine::tempering_u, TEngine::tempering_d);
}

// The word that the twist of New = Middle ^ Twist(Joined) was made from. Joined's
// lowest bit shows in the top bit of the twist, since the xor mask has its top bit set.
uint64_t Untwist(uint64_t New, uint64_t Middle)
{
    uint64_t Twisted = New ^ Middle;
    const uint64_t Odd = Twisted >> 63;
    if (Odd)
        Twisted ^= TEngine::xor_mask;
    return (Twisted << 1) | Odd;
}

// Hands the words to seed() as the standard reads them: 32-bit halves, lower half first.
class TStateSequence {
public:
    using result_type = uint32_t;
    explicit TStateSequence(const TEngineState& State) : FState(State) {}
    template <typename TIterator> void generate(TIterator First, TIterator Last) const
    {
        for (size_t i = 0; First != Last; ++i, ++First)
            *First = static_cast<uint32_t>(FState[i / 2] >> (i % 2 ? 32 : 0));
    }
    size_t size() const { return 2 * N; }

private:
    const TEngineState& FState;
};

}

TEngineState EngineState(const std::mt19937_64& Engine)
{
    // Next[k] is the word that the k-th following draw tempers.
    TEngineState Next;
    TEngine Probe = Engine;
    for (uint64_t& Word : Next)
        Word = Untemper(Probe());

    // Next[k] = Word(k + M) ^ Twist(upper of State[k], lower of State[k + 1]), where
    // Word(j) is State[j] below N and Next[j - N] from there. Going down, every
    // word that a step needs is whole by then.
    TEngineState State{};
    const auto WordAt = [&](size_t Index) { return Index < N ? State[Index] : Next[Index - N]; };
    for (size_t k = N; k-- > 0;) {
        const uint64_t Joined = Untwist(Next[k], WordAt(k + M));
        State[k] |= Joined & UpperMask;
        if (k + 1 < N)
            State[k + 1] |= Joined & LowerMask;
    }
    return State;
}

std::mt19937_64 EngineFromState(const TEngineState& State)
{
    // seed() would replace such a state, which no engine ever reaches, by another.
    if ((State[0] & UpperMask) == 0 && std::all_of(State.begin() + 1, State.end(), [](uint64_t Word) { return Word == 0; }))
        throw minebots::Error("the engine state is all zero");
    TStateSequence Sequence(State);
    TEngine Engine;
    Engine.seed(Sequence);
    return Engine;
}
