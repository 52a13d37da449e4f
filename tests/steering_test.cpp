// Worlds steered from outside against the frames they step by themselves.
#include <minebots/minebots.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

minebots::Settings SteeredSettings()
{
    return minebots::Settings().With("iNumTicks", 150).With("iNumSweepers", 9).With("iNumElite", 2);
}

// Each sweeper in turn observes, asks its own network and steers by what it answers.
void SteerByTheNetworks(minebots::World& World)
{
    std::array<double, minebots::World::ObservationSize> Seen{};
    // SteerNext takes no index, so the calls must come in sweeper order, one for each; after the
    // last one the frame is complete. Each sweeper observes only once those before it have been
    // steered.
    for (size_t i = 0; i < World.SweeperCount(); ++i) {
        World.Observe(i, Seen);
        const std::vector<double> Tracks = World.NetworkOutputs(Seen, i);
        World.SteerNext(Tracks[0], Tracks[1]);
    }
}

class SteeringTest : public ::testing::TestWithParam<minebots::WorldOptions> {};

TEST_P(SteeringTest, TheNetworksOutputsSteerAsTheBuiltInFramesDo)
{
    // Settings, seed and options are the same, so the two worlds differ only in who steers.
    minebots::World Steered(SteeredSettings(), 12, GetParam());
    minebots::World BuiltIn(SteeredSettings(), 12, GetParam());
    for (int Generation = 0; Generation < 2; ++Generation) {
        // BuiltIn alone decides when to stop; the equal hashes keep Steered at the same frame.
        while (!BuiltIn.AtGenerationEnd()) {
            SteerByTheNetworks(Steered);
            BuiltIn.Step();
            ASSERT_EQ(Steered.StateHash(), BuiltIn.StateHash()) << "frame " << BuiltIn.Frame();
        }
        // The generation ends and breeds as it would have.
        Steered.Step();
        BuiltIn.Step();
        ASSERT_EQ(Steered.StateHash(), BuiltIn.StateHash());
    }
    // Two idle worlds would match as well, so the first generation must have scored.
    EXPECT_GT(BuiltIn.BestHistory()[0], 0);
}

// The suffix must be a valid test name, so empty options get a word: the second case becomes
// widest_grid.
INSTANTIATE_TEST_SUITE_P(Frames, SteeringTest,
    ::testing::Values(minebots::WorldOptions{"scalar", "scan"}, minebots::WorldOptions{"", "grid"}, minebots::WorldOptions{}),
    [](const auto& Info) { return (Info.param.Kernel.empty() ? std::string("widest") : Info.param.Kernel) + "_"
                               + (Info.param.MineSearch.empty() ? std::string("default") : Info.param.MineSearch); });

TEST(SteeredWorldsTest, StepTheirWorldsAsEachSteeredAlone)
{
    const minebots::Settings Values = SteeredSettings().With("iNumSweepers", 2);
    const std::vector<uint64_t> Seeds{4, 5, 6};
    minebots::SteeredWorlds Together(Values, Seeds);
    std::vector<minebots::World> Alone;
    for (const uint64_t Seed : Seeds)
        Alone.emplace_back(Values, Seed);
    // Three worlds of two sweepers, each with two tracks, one reward and four observed values;
    // Single and Earned hold one world's share.
    std::vector<double> Tracks(12), Rewards(6), Observations(24), Single(8), Earned(2);
    for (int Frame = 0; Frame < 150; ++Frame) {
        // Tracks from 0 to 1 in tenths that vary by frame and place: frame 1, k = 2 gives 13 % 11
        // = 2, so 0.2.
        for (size_t k = 0; k < Tracks.size(); ++k)
            Tracks[k] = static_cast<double>((7 * static_cast<size_t>(Frame) + 3 * k) % 11) / 10;
        Together.Steer(Tracks, Rewards, Observations);
        for (size_t w = 0; w < Alone.size(); ++w) {
            // World 1 owns tracks 4 to 7, observations 8 to 15 and rewards 2 and 3 of the joint
            // buffers.
            Alone[w].Steer(std::span(Tracks).subspan(4 * w, 4), Earned);
            Alone[w].ObserveAll(Single);
            ASSERT_EQ(std::vector(Observations.begin() + 8 * w, Observations.begin() + 8 * (w + 1)), Single);
            ASSERT_EQ(std::vector(Rewards.begin() + 2 * w, Rewards.begin() + 2 * (w + 1)), Earned);
            ASSERT_EQ(Together[w].StateHash(), Alone[w].StateHash());
        }
    }
    // After 150 frames, a reset must leave nothing of the old run: the hash is that of a new
    // world.
    Together.Reset(1, 9);
    EXPECT_EQ(Together[1].StateHash(), minebots::World(Values, 9).StateHash());
    EXPECT_THAT([&] { Together.Reset(3, 9); },
        ::testing::ThrowsMessage<std::out_of_range>("world 3 does not exist: there are 3 (0 to 2)"));
}

}
