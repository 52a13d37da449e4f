// Fields drawn from the seed and the generation, and candidates evaluated alone.
#include <minebots/minebots.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/random.h"
#include "interface_support.h"

namespace {

minebots::Settings SameFieldsSettings()
{
    return minebots::Settings().With("iNumTicks", "300").With("iNumSweepers", "6");
}

minebots::WorldOptions WithSameFields(std::string Kernel = "")
{
    minebots::WorldOptions Options;
    Options.Kernel = std::move(Kernel);
    Options.SameFields = true;
    return Options;
}

// What a generation meets: every mine, and every sweeper's place and heading.
std::vector<double> FieldOf(const minebots::World& World)
{
    std::vector<double> Field;
    // The order of the views is fixed, so two worlds' fields can be compared number by number, and
    // exactly, without a tolerance.
    for (const minebots::StridedView& View :
        {World.MinesX(), World.MinesY(), World.PositionsX(), World.PositionsY(), World.Headings()})
        Field.insert(Field.end(), View.begin(), View.end());
    return Field;
}

std::vector<double> MinesOf(const minebots::World& World)
{
    // All x come first, then all y: with 40 mines, mine 3 has its x at 3 and its y at 43.
    // MovesOfGeneration relies on this layout.
    std::vector<double> Mines(World.MinesX().begin(), World.MinesX().end());
    Mines.insert(Mines.end(), World.MinesY().begin(), World.MinesY().end());
    return Mines;
}

// Where mines were moved to during the running generation's rest.
std::set<std::pair<double, double>> MovesOfGeneration(minebots::World& World)
{
    // The set forgets the order of the moves and which mine made them, and keeps the places
    // sorted, as std::includes needs them further down.
    std::set<std::pair<double, double>> Places;
    const int32_t Generation = World.Generation();
    while (World.Generation() == Generation) {
        const std::vector<double> Before = MinesOf(World);
        World.Step();
        // The step that ends the generation may lay out a new field, whose mines would all look
        // moved, so it is left before comparing.
        if (World.Generation() != Generation)
            break;
        for (size_t i = 0; i < World.MineCount(); ++i) {
            if (World.MinesX()[i] != Before[i] || World.MinesY()[i] != Before[World.MineCount() + i])
                Places.emplace(World.MinesX()[i], World.MinesY()[i]);
        }
    }
    return Places;
}

TEST(DerivedStreamTest, IsFixedByItsWordsAndChangesWithEveryBitOfThem)
{
    // Calling the stream advances its engine, so the comparisons below derive fresh streams
    // instead of using this one again.
    TRandom Stream = TRandom::Derived({1, 5, 3, 0});
    // The standard fixes seed_seq and the engine: these words hold for every library.
    EXPECT_EQ(Stream.Engine(), 12569288488778472723u);
    EXPECT_EQ(TRandom::Derived({1, 5, 3, 0}).Engine, TRandom::Derived({1, 5, 3, 0}).Engine);
    // std::seed_seq keeps only the low 32 bits of each value it is given, so 5 + 2^32 would seed
    // just like 5 unless the upper half is passed on its own. The two cases with High check that
    // it counts.
    const uint64_t High = uint64_t{1} << 32;
    // The last case drops the trailing 0, so the number of words has to matter as well as their
    // values.
    for (const std::vector<uint64_t>& Other : std::vector<std::vector<uint64_t>>{
             {0, 5, 3, 0}, {1, 6, 3, 0}, {1, 5, 4, 0}, {1, 5, 3, 1}, {1, 5 + High, 3, 0}, {1, 5, 3, High}, {1, 5, 3}}) {
        // Derived is called with a braced list, whose length is fixed when compiling, so a vector
        // has to be spelled out for each size. Every size but 3 is read as four words; a case of
        // another length needs its own branch.
        TRandom Changed = [&] {
            switch (Other.size()) {
            case 3:
                return TRandom::Derived({Other[0], Other[1], Other[2]});
            default:
                return TRandom::Derived({Other[0], Other[1], Other[2], Other[3]});
            }
        }();
        EXPECT_NE(Changed.Engine, TRandom::Derived({1, 5, 3, 0}).Engine) << ::testing::PrintToString(Other);
    }
}

TEST(SameFieldsTest, WorldsOfOneSeedMeetTheSameFieldEveryGenerationWhateverTheirWeights)
{
    minebots::World Calm(SameFieldsSettings(), 7, WithSameFields());
    // Only the mutation rate differs, so breeding changes the weights differently while seed and
    // generation stay equal.
    minebots::World Wild(SameFieldsSettings().With("dMutationRate", "0.3"), 7, WithSameFields());
    EXPECT_TRUE(Calm.SameFields());
    for (int Generation = 0; Generation < 3; ++Generation) {
        // Compared before each run, so the fields of generations 0, 1 and 2 are covered.
        EXPECT_EQ(FieldOf(Calm), FieldOf(Wild)) << "generation " << Generation;
        Calm.RunGeneration();
        Wild.RunGeneration();
    }
    // Without this the equal fields would prove little, as two worlds alike in everything would
    // have them too.
    EXPECT_NE(Calm.Weights(5), Wild.Weights(5)) << "the weights went their own ways";
    minebots::World OtherSeed(SameFieldsSettings(), 8, WithSameFields());
    EXPECT_NE(FieldOf(OtherSeed), FieldOf(minebots::World(SameFieldsSettings(), 7, WithSameFields())));

    // Without them the later fields follow what the weights did.
    minebots::World Own(SameFieldsSettings(), 7);
    minebots::World OwnWild(SameFieldsSettings().With("dMutationRate", "0.3"), 7);
    EXPECT_FALSE(Own.SameFields());
    // The option changes the very first field as well, not just the later ones.
    EXPECT_NE(FieldOf(Own), FieldOf(minebots::World(SameFieldsSettings(), 7, WithSameFields())));
    for (int Generation = 0; Generation < 2; ++Generation) {
        Own.RunGeneration();
        OwnWild.RunGeneration();
    }
    EXPECT_NE(FieldOf(Own), FieldOf(OwnWild));
}

// Move n of a generation lands where move n of the other world lands, whichever mine it moves.
TEST(SameFieldsTest, MineMovesComeFromTheGenerationAndTheirNumber)
{
    minebots::World Calm(SameFieldsSettings(), 7, WithSameFields());
    minebots::World Wild(SameFieldsSettings().With("dMutationRate", "0.3"), 7, WithSameFields());
    // One generation goes by first, so that breeding at different mutation rates can set the two
    // worlds' sweepers apart before their moves are collected.
    Calm.RunGeneration();
    Wild.RunGeneration();
    const auto CalmMoves = MovesOfGeneration(Calm);
    const auto WildMoves = MovesOfGeneration(Wild);
    // An empty set is included in any other, so without moves on both sides the last check would
    // pass for nothing.
    ASSERT_FALSE(CalmMoves.empty());
    ASSERT_FALSE(WildMoves.empty());
    // One world may gather more mines than the other. With 5 moves against 8, the five places must
    // all be among the eight.
    const auto& Fewer = CalmMoves.size() < WildMoves.size() ? CalmMoves : WildMoves;
    const auto& More = CalmMoves.size() < WildMoves.size() ? WildMoves : CalmMoves;
    EXPECT_TRUE(std::includes(More.begin(), More.end(), Fewer.begin(), Fewer.end()));
}

TEST(SameFieldsTest, ACheckpointRecordsThemAndGoesOnAsTheWorldDoes)
{
    minebots::World World(SameFieldsSettings(), 9, WithSameFields());
    // With a generation finished, the checkpoint holds a history and bred weights, not just a
    // fresh start.
    World.RunGeneration();
    // Inside a later generation, once it has moved mines.
    while (std::accumulate(World.Fitness().begin(), World.Fitness().end(), 0.0) < 2)
        World.Step();
    const nlohmann::ordered_json Kept = nlohmann::ordered_json::parse(World.CheckpointText());
    EXPECT_EQ(Kept["version"], 4);
    EXPECT_EQ(Kept["same_fields"], true);
    // The loop stops once the fitness adds up to 2, and the count of moves must have kept pace. A
    // restored world needs it, since the next mine's place depends on its number.
    EXPECT_GE(Kept["mine_moves"].get<int>(), 2);
    minebots::World Copy = minebots::World::FromCheckpoint(Kept.dump());
    EXPECT_TRUE(Copy.SameFields());
    EXPECT_EQ(Copy.StateHash(), World.StateHash());
    // An equal hash speaks for one moment. Running both worlds on for two generations and
    // comparing their full text would also show a part of the state that was restored wrongly and
    // matters only later.
    World.RunGenerations(2);
    Copy.RunGenerations(2);
    EXPECT_EQ(Copy.CheckpointText(), World.CheckpointText());

    minebots::World Own(SameFieldsSettings(), 9);
    Own.RunGeneration();
    const nlohmann::ordered_json OwnKept = nlohmann::ordered_json::parse(Own.CheckpointText());
    // A world without the option keeps the lower version and writes neither of the two keys; when
    // read back, the missing key means false.
    EXPECT_EQ(OwnKept["version"], 2);
    EXPECT_FALSE(OwnKept.contains("same_fields"));
    EXPECT_FALSE(OwnKept.contains("mine_moves"));
    EXPECT_FALSE(minebots::World::FromCheckpoint(OwnKept.dump()).SameFields());
}

TEST(EvaluateAloneTest, ChangingOneRowLeavesEveryOtherRowsFitnessUnchanged)
{
    for (const bool Same : {false, true}) {
        minebots::WorldOptions Options;
        Options.SameFields = Same;
        minebots::World First(SameFieldsSettings(), 13, Options);
        // Evaluate changes its world, as the generation count below shows, so the changed weights
        // go to a second world made from the same seed and options, not to the first one again.
        minebots::World Second(SameFieldsSettings(), 13, Options);
        const std::vector<double> MinesBefore = MinesOf(First);
        std::vector<double> Weights = SomeWeights(First, 0.3);
        const std::vector<double> Fitness = First.Evaluate(Weights, true);
        // Row 2 takes up the third stretch of WeightCount() numbers. A weight of 0.2 becomes 0.5,
        // and only 0.35 would stay as it was.
        for (size_t k = 2 * First.WeightCount(); k < 3 * First.WeightCount(); ++k)
            Weights[k] = -Weights[k] + 0.7;
        const std::vector<double> Changed = Second.Evaluate(Weights, true);
        // If no sweeper found a mine, the rows would agree at zero and show nothing.
        ASSERT_GT(*std::max_element(Fitness.begin(), Fitness.end()), 0) << Same;
        for (size_t k = 0; k < Fitness.size(); ++k) {
            // Row 2 is left out because its fitness may change, but need not.
            if (k != 2) {
                EXPECT_EQ(Changed[k], Fitness[k]) << "row " << k << ", same fields " << Same;
            }
        }
        // An evaluation counts as a finished generation: the count goes from 0 to 1 and the best
        // fitness enters the history.
        EXPECT_EQ(First.Generation(), 1);
        EXPECT_EQ(First.BestHistory()[0], *std::max_element(Fitness.begin(), Fitness.end()));
        // With the same fields the mines are not compared, since a field there follows from the
        // generation, which has just moved on.
        if (!Same) {
            EXPECT_EQ(MinesOf(First), MinesBefore) << "the world's mines stay as they were";
        }
        // Breed does not count a generation of its own, so an evaluation followed by breeding adds
        // one, not two.
        First.Breed();
        EXPECT_EQ(First.Generation(), 1);
    }
}

// The fields side by side in a kernel's lanes, one by one without: the same numbers, also for more
// sweepers than one group of blocks holds.
TEST(EvaluateAloneTest, EveryKernelGivesTheSameFitness)
{
    for (const char* Sweepers : {"6", "70"}) {
        const minebots::Settings Values = SameFieldsSettings().With("iNumSweepers", Sweepers);
        minebots::World Widest(Values, 21, WithSameFields());
        minebots::World Scalar(Values, 21, WithSameFields("scalar"));
        // Otherwise the scalar kernel would be compared with itself. The test therefore needs a
        // machine on which another kernel is picked.
        ASSERT_NE(Widest.Kernel(), "scalar");
        const std::vector<double> Weights = SomeWeights(Widest, 0.25);
        const std::vector<double> Fitness = Widest.Evaluate(Weights, true);
        EXPECT_GT(*std::max_element(Fitness.begin(), Fitness.end()), 0);
        // The numbers must agree to the last bit, so a kernel may not round differently or add in
        // another order where that shows in the result.
        EXPECT_EQ(Fitness, Scalar.Evaluate(Weights, true)) << Sweepers;
        // The hash extends the comparison from the fitness to the state each world is left in.
        EXPECT_EQ(Widest.StateHash(), Scalar.StateHash()) << Sweepers;
    }
}

}
