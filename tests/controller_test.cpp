/*
 * Runs a controller call by call and checks what each call changes: ticks, generations, mines,
 * fitness, genomes and the two histories. A generation is a number of frames followed by one more
 * call of Update, which records the statistics, breeds and resets the sweepers, so what the
 * sweepers earned has to be read before that call. Several tests check the order of random draws
 * by setting the generator back to an earlier state and drawing the same numbers again. The
 * controller draws from the generator it is given, so a draw added, dropped or moved in it breaks
 * these tests.
 */
#include "core/simulation/controller.h"

#include <algorithm>
#include <numeric>

#include "core/foundation/faults.h"
#include "core/simulation/champion_start.h"
#include "edited_state.h"
#include "support.h"

namespace {

// The settings and the random generator come from the base. A test changes the settings before it
// makes its controller.
class ControllerTest : public TSeededTest {
protected:
    // Folds the fitness of all sweepers with Combine, starting from 0. The tests pass a maximum or
    // a sum; for the maximum the start is right because fitness does not go below 0 here.
    static double SweeperFitness(const TController& Controller, double (*Combine)(double, double))
    {
        double Result = 0;
        for (const TMinesweeper& Sweeper : Controller.GetSweepers())
            Result = Combine(Result, Sweeper.Fitness);
        return Result;
    }

    // Stops after the last frame with the breeding call still to come, so the fitness of the
    // generation can be read. The caller makes that one further Update itself.
    static void RunToGenerationEnd(TController& Controller)
    {
        while (!Controller.AtGenerationEnd())
            Controller.Update();
    }

    // Sweeper i must think with the weights of genome i. Fitness is written to the genome of the
    // same index, so if the two drifted apart, breeding would reward the wrong weights.
    static void ExpectSweepersCarryTheirGenomes(const TController& Controller)
    {
        for (int32_t i = 0; i < Controller.GetSweeperCount(); ++i) {
            TVector Weights;
            Controller.GetSweepers()[static_cast<size_t>(i)].Brain.CollectWeights(Weights);
            EXPECT_EQ(Weights, Controller.GetGA().Population.GetGenome(i).Weights) << "sweeper " << i;
        }
    }
};

}

TEST_F(ControllerTest, ConstructionDrawsSweepersThenGenomesThenMines)
{
    Settings.iNumSweepers = 3;
    Settings.iNumMines = 4;
    // Kept so that everything the constructor drew can be drawn again below from the same point.
    const std::mt19937_64 Start = Random.Engine;
    const TController Controller(Settings, Random);

    Random.Engine = Start;
    std::vector<TMinesweeper> Sweepers;
    for (int i = 0; i < 3; ++i)
        Sweepers.emplace_back(Settings, Random);
    // The population is built only to use up its draws in the right place: the mines that follow
    // match only if sweepers and genomes took exactly as many numbers as in the controller. The
    // weight count 44 is checked against the controller further down.
    const TGeneticAlgorithm GA(3, Settings.dMutationRate, Settings.dCrossoverRate, 44, Settings.dMaxPerturbation,
        Settings.iNumElite, Settings.iNumCopiesElite, Random);
    for (int32_t i = 0; i < 4; ++i) {
        // X is drawn before Y, in separate statements, since the order of two draws within one
        // call's arguments would not be fixed.
        const double X = Random.RandomUnit() * 400;
        const double Y = Random.RandomUnit() * 400;
        EXPECT_EQ(Controller.GetMines().GetItem(i).X, X) << "mine " << i;
        EXPECT_EQ(Controller.GetMines().GetItem(i).Y, Y) << "mine " << i;
    }
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Controller.GetSweepers()[static_cast<size_t>(i)].Position.X, Sweepers[static_cast<size_t>(i)].Position.X);
        EXPECT_EQ(Controller.GetGA().Population.GetGenome(i).Weights, GA.Population.GetGenome(i).Weights);
    }
    ExpectSweepersCarryTheirGenomes(Controller);
    EXPECT_EQ(Controller.GetWeightsPerSweeper(), 44);
    EXPECT_EQ(Controller.GetGenerations(), 0);
    EXPECT_EQ(Controller.GetTicks(), 0);
    EXPECT_EQ(Controller.GetFieldWidth(), 400);
}

TEST_F(ControllerTest, TooFewSweepersOrWeightsAreNamed)
{
    Settings.iNumSweepers = 0;
    EXPECT_ERROR(TController(Settings, Random), "iNumSweepers is 0: at least one sweeper is needed");
    Settings.iNumSweepers = -4;
    EXPECT_ERROR(TController(Settings, Random), "iNumSweepers is -4: at least one sweeper is needed");
    Settings.iNumSweepers = 2;
    // With neither hidden layers nor outputs there is nothing to evolve, and the message names the
    // setting that is 0.
    Settings.iNumHidden = 0;
    Settings.iNumOutputs = 0;
    EXPECT_ERROR(TController(Settings, Random), "The network has no weights: iNumOutputs is 0");
}

TEST_F(ControllerTest, AGenerationIsTicksFramesAndOneBreedingCall)
{
    Settings.iNumTicks = 50;
    TController Controller(Settings, Random);
    // Calls 1 to 50 are frames and each adds one tick. The 51st, after the loop, breeds and sets
    // the ticks back to 0.
    for (int Call = 1; Call <= 50; ++Call) {
        EXPECT_FALSE(Controller.AtGenerationEnd());
        Controller.Update();
        EXPECT_EQ(Controller.GetTicks(), Call);
    }
    ASSERT_TRUE(Controller.AtGenerationEnd());
    // Taken before the breeding call, which sets each sweeper's fitness to 0.
    const double Best = SweeperFitness(Controller, [](double A, double B) { return std::max(A, B); });
    const double Total = SweeperFitness(Controller, [](double A, double B) { return A + B; });
    const TSVector2D Place = Controller.GetSweepers()[0].Position;
    Controller.Update();
    EXPECT_EQ(Controller.GetGenerations(), 1);
    EXPECT_EQ(Controller.GetTicks(), 0);
    ASSERT_EQ(Controller.GetBestHistory().Count(), 1);
    ASSERT_EQ(Controller.GetAverageHistory().Count(), 1);
    EXPECT_GT(Best, 0) << "a seeded run of 50 frames collects something";
    EXPECT_EQ(Controller.GetBestHistory().GetValue(0), Best);
    // The average is the total divided by the 30 sweepers. The values are compared exactly, so the
    // controller must add the fitness up in the same order as this test.
    EXPECT_EQ(Controller.GetAverageHistory().GetValue(0), Total / 30);
    EXPECT_NE(Controller.GetSweepers()[0].Position.X, Place.X) << "every sweeper is reset";
    for (const TMinesweeper& Sweeper : Controller.GetSweepers())
        EXPECT_EQ(Sweeper.Fitness, 0);
    ExpectSweepersCarryTheirGenomes(Controller);
}

TEST_F(ControllerTest, EveryGenerationIsRecordedWithWhatItsSweepersEarned)
{
    // Elite copies must not carry last generation's fitness into the statistics.
    Settings.iNumTicks = 40;
    // A small population with 4 elite genomes, so that copies make up a large part of each new
    // generation.
    Settings.iNumSweepers = 10;
    Settings.iNumElite = 4;
    TController Controller(Settings, Random);
    for (int32_t Generation = 0; Generation < 6; ++Generation) {
        RunToGenerationEnd(Controller);
        // Worked out from the sweepers alone, independent of the genomes, so fitness left over in
        // a copied genome would show as a difference from the history.
        const double Best = SweeperFitness(Controller, [](double A, double B) { return std::max(A, B); });
        const double Total = SweeperFitness(Controller, [](double A, double B) { return A + B; });
        Controller.Update();
        EXPECT_EQ(Controller.GetBestHistory().GetValue(Generation), Best) << "generation " << Generation + 1;
        EXPECT_EQ(Controller.GetAverageHistory().GetValue(Generation), Total / 10) << "generation " << Generation + 1;
        EXPECT_EQ(Controller.GetGA().BestFitness, Best);
    }
    EXPECT_EQ(Controller.GetBestHistory().Count(), 6);
    EXPECT_EQ(Controller.GetAverageHistory().Count(), 6);
}

TEST_F(ControllerTest, WithoutTicksEveryCallEndsAGeneration)
{
    // With 0 or fewer ticks there is no frame at all: each call only breeds. Four calls give four
    // generations, the first mine stays where it was, and both histories hold zeros because nobody
    // could collect anything.
    for (int32_t Ticks : {0, -5}) {
        Settings.iNumTicks = Ticks;
        TController Controller(Settings, Random);
        for (int Call = 1; Call <= 4; ++Call) {
            const TSVector2D Mine = Controller.GetMines().GetItem(0);
            Controller.Update();
            EXPECT_EQ(Controller.GetGenerations(), Call);
            EXPECT_EQ(Controller.GetTicks(), 0);
            EXPECT_EQ(Controller.GetMines().GetItem(0).X, Mine.X);
        }
        EXPECT_EQ(Controller.GetBestHistory().Values().size(), 4u);
        for (double Value : Controller.GetBestHistory().Values())
            EXPECT_EQ(Value, 0);
        for (double Value : Controller.GetAverageHistory().Values())
            EXPECT_EQ(Value, 0);
    }
}

TEST_F(ControllerTest, ACollectedMineMovesBeforeTheNextSweeperActs)
{
    Settings.iNumSweepers = 2;
    Settings.iNumMines = 1;
    TController Controller(Settings, Random);
    // Both sweepers stand one unit from the only mine, so whichever acts first takes it. If all
    // mines were replaced at the end of the frame, both would score.
    EditState(Controller, [](TControllerState& State) {
        State.Mines[0] = {200, 200};
        for (TSweeperState& Sweeper : State.Sweepers) {
            Sweeper.Position = TSVector2D(201, 200);
            Sweeper.Rotation = 0;
        }
    });
    // Saved after construction, so the next two numbers are the new place of the mine. This holds
    // because nothing else in the frame draws before the mine is collected.
    const std::mt19937_64 Start = Random.Engine;
    Controller.Update();

    Random.Engine = Start;
    const double X = Random.RandomUnit() * 400;
    const double Y = Random.RandomUnit() * 400;
    EXPECT_EQ(Controller.GetMines().GetItem(0).X, X);
    EXPECT_EQ(Controller.GetMines().GetItem(0).Y, Y);
    EXPECT_EQ(Controller.GetSweepers()[0].Fitness, 1);
    // The fitness is carried to the genome within the same frame, not only at the generation's
    // end.
    EXPECT_EQ(Controller.GetGA().Population.GetGenome(0).Fitness, 1);
    EXPECT_EQ(Controller.GetSweepers()[1].Fitness, 0) << "the second sweeper sensed the mine at its new place";
    EXPECT_EQ(Controller.GetGA().Population.GetGenome(1).Fitness, 0);
}

TEST_F(ControllerTest, AnErrorLeavesTheFrameWhereItStopped)
{
    Settings.iNumSweepers = 3;
    TController Controller(Settings, Random);
    // Standing on a mine, it has no direction to it.
    EditState(Controller, [](TControllerState& State) { State.Sweepers[1].Position = State.Mines[0]; });
    // The sweepers before and after the failing one are remembered, to tell how far the frame got.
    const TSVector2D Untouched = Controller.GetSweepers()[2].Position;
    const TSVector2D First = Controller.GetSweepers()[0].Position;
    EXPECT_ERROR(Controller.Update(), "Invalid floating point operation");
    // The tick is counted only when a frame is complete. Sweeper 0 has already moved and is not
    // put back, while sweeper 2 never had its turn.
    EXPECT_EQ(Controller.GetTicks(), 0);
    EXPECT_NE(Controller.GetSweepers()[0].Position.X, First.X);
    EXPECT_EQ(Controller.GetSweepers()[2].Position.X, Untouched.X);
}


TEST_F(ControllerTest, ARunFromANetworkKeepsItAsGenomeZeroAndMutatesCopiesInOrder)
{
    Settings.iNumSweepers = 4;
    TController Controller(Settings, Random);
    TVector Network;
    // Weights of 0, 0.01, 0.02 and so on are all different, so a weight that lands in the wrong
    // place is noticed.
    for (int32_t w = 0; w < Controller.GetWeightsPerSweeper(); ++w)
        Network.Add(0.01 * w);
    // A copy of the generator, not a reference: it stays at this point while StartFromNetwork
    // moves the original on.
    TRandom Replay = Random;
    StartFromNetwork(Controller, Network);

    // Genome by genome, weight by weight: a draw for whether it mutates, one more for how far.
    EXPECT_EQ(Controller.GetGA().Population.GetGenome(0).Weights, Network);
    // Starts at 1 because genome 0 takes the network unchanged and uses no draws.
    for (int32_t i = 1; i < Controller.GetSweeperCount(); ++i) {
        TVector Expected;
        for (double Weight : Network.Values())
            Expected.Add(Replay.RandomUnit() < Settings.dMutationRate
                    ? Replay.RandomSigned() * Settings.dMaxPerturbation + Weight
                    : Weight);
        EXPECT_EQ(Controller.GetGA().Population.GetGenome(i).Weights, Expected) << "genome " << i;
    }
    // Equal engines mean that exactly as many numbers were drawn as replayed here, none of them
    // for genome 0 or after the last weight.
    EXPECT_EQ(Replay.Engine, Random.Engine);
    ExpectSweepersCarryTheirGenomes(Controller);
    // An empty network does not have the number of weights the sweepers need and is refused with
    // an error.
    EXPECT_THROW(StartFromNetwork(Controller, TVector()), minebots::Error);
}
