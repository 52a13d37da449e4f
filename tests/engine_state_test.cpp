#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/foundation/faults.h"
#include "io/checkpoint/engine_state.h"

namespace {

std::vector<uint64_t> NextWords(std::mt19937_64 Engine, int Count)
{
    std::vector<uint64_t> Words;
    for (int i = 0; i < Count; ++i)
        Words.push_back(Engine());
    return Words;
}

}

// Every position inside and at the edges of the engine's blocks of 312 words.
TEST(EngineStateTest, AnEngineRestoredFromItsStateDrawsTheSameWords)
{
    for (unsigned long long Draws : {0ULL, 1ULL, 155ULL, 156ULL, 311ULL, 312ULL, 313ULL, 624ULL, 1000ULL, 123457ULL}) {
        std::mt19937_64 Engine(20261222);
        Engine.discard(Draws);
        const std::mt19937_64 Restored = EngineFromState(EngineState(Engine));
        EXPECT_EQ(NextWords(Restored, 2000), NextWords(Engine, 2000)) << Draws << " draws";
    }
}

// Right after seeding the state is the one that the standard's seeding formula gives.
TEST(EngineStateTest, TheWordsAreInTheStandardOrder)
{
    const uint64_t Seed = 0x0123456789ABCDEF;
    TEngineState Expected;
    Expected[0] = Seed;
    for (size_t i = 1; i < Expected.size(); ++i)
        Expected[i] = 6364136223846793005ULL * (Expected[i - 1] ^ (Expected[i - 1] >> 62)) + i;
    Expected[0] &= ~uint64_t{0x7FFFFFFF}; // the lower bits of the oldest word take part in no draw

    EXPECT_EQ(EngineState(std::mt19937_64(Seed)), Expected);
}

TEST(EngineStateTest, ReadingAStateBackGivesTheSameState)
{
    std::mt19937_64 Engine(5);
    Engine.discard(777);
    const TEngineState State = EngineState(Engine);
    EXPECT_EQ(EngineState(EngineFromState(State)), State);
}

TEST(EngineStateTest, TheAllZeroStateIsRefused)
{
    TEngineState State{};
    State[0] = 0x7FFFFFFF; // bits that no draw uses
    EXPECT_THROW(EngineFromState(State), minebots::Error);
    State[311] = 1;
    EXPECT_NO_THROW(EngineFromState(State));
}
