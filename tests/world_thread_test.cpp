// Worlds share nothing: run side by side in threads, each ends exactly as it does alone.
#include <thread>

#include "core/simulation/controller.h"
#include "core/simulation/state_hash.h"
#include "io/files/settings_file.h"
#include "support.h"

namespace {

// Builds its own world on every call, so no state carries over between runs. Updates repeat until
// the generation counter reaches the target; a target of 0 hashes the world as constructed.
uint64_t HashAfterGenerations(const TParams& Settings, uint64_t Seed, int32_t Generations)
{
    minebots::detail::World World(Settings, Seed);
    while (World.Controller.GetGenerations() < Generations)
        World.Controller.Update();
    return StateHash(World);
}

}

TEST(WorldThreadTest, TwoWorldsInTwoThreadsEndAsEachAlone)
{
    TParams First = ParamsFromFile(DefaultParamsPath());
    First.iNumTicks = 150;
    TParams Second = First;
    Second.iNumSweepers = 7;
    Second.iNumElite = 3;
    Second.iNumCopiesElite = 2;

    const uint64_t FirstAlone = HashAfterGenerations(First, 1, 4);
    const uint64_t SecondAlone = HashAfterGenerations(Second, 2, 4);
    // Equal hashes would let swapped results pass the comparisons below.
    ASSERT_NE(FirstAlone, SecondAlone);

    uint64_t FirstTogether = 0;
    uint64_t SecondTogether = 0;
    {
        // Each thread writes only its own result variable. The jthread destructors join at the
        // closing brace, so both hashes are complete before they are read.
        std::jthread A([&] { FirstTogether = HashAfterGenerations(First, 1, 4); });
        std::jthread B([&] { SecondTogether = HashAfterGenerations(Second, 2, 4); });
    }
    EXPECT_EQ(FirstTogether, FirstAlone);
    EXPECT_EQ(SecondTogether, SecondAlone);
}
