// The inspector's picture of a network and its choice of sweeper, without a window.
#include <set>

#include "core/kernels/kernel_choice.h"
#include "core/simulation/controller.h"
#include "edited_state.h"
#include "inspector/network_picture.h"
#include "inspector/selection.h"
#include "recording_canvas.h"
#include "support.h"

namespace {

using TKind = TRecordingCanvas::TKind;

// The shipped 4-6-2 network with weights of both signs and many sizes: weight k is ±k / 10.
class NetworkPictureTest : public TSeededTest {
protected:
    // Every third weight is negative: weight 3 is -0.3 and weight 4 is 0.4. Weight 0 is plain 0,
    // which the tests count as positive. The largest is 4.3, beyond the size where lines stop
    // getting wider.
    NetworkPictureTest() : Net(Settings, Random)
    {
        TVector Weights;
        for (int32_t k = 0; k < Net.WeightCount(); ++k)
            Weights.Add((k % 3 == 0 ? -1 : 1) * k / 10.0);
        Net.LoadWeights(Weights);
    }

    TNeuralNet Net;
    TRecordingCanvas Canvas;
};

}

TEST_F(NetworkPictureTest, OneLineForEveryWeightColouredBySignAsWideAsItsSize)
{
    DrawNetwork(Canvas, Net, {}, 460, 260);
    TVector Weights;
    Net.CollectWeights(Weights);
    // Pen colour and width stay in force until they are set again, so the loop replays the
    // recording and judges each line by the last values set before it.
    minebots::Color Colour{};
    int Width = 0;
    int32_t Line = 0;
    for (const auto& Operation : Canvas.Operations) {
        if (Operation.Kind == TKind::Pen)
            Colour = Operation.Color;
        if (Operation.Kind == TKind::Width)
            Width = Operation.Size;
        if (Operation.Kind != TKind::Line)
            continue;
        // Pairs the lines with the weights by position, so the picture must draw them in the order
        // in which CollectWeights returns them.
        const double Weight = Weights.GetValue(Line);
        EXPECT_EQ(Colour, Weight < 0 ? NegativeWeight : PositiveWeight) << "weight " << Line;
        EXPECT_EQ(Width, WeightWidth(Weight)) << "weight " << Line;
        ++Line;
    }
    // 6 hidden neurons with 4 + 1 weights each and 2 outputs with 6 + 1 make 30 + 14 = 44. Without
    // this count, a picture with too few lines would pass the loop.
    EXPECT_EQ(Line, 44);
}

TEST_F(NetworkPictureTest, LinesJoinTheNodesLayerByLayerWithABiasNodeUnderEachColumn)
{
    DrawNetwork(Canvas, Net, {}, 460, 260);
    // A set merges circles at the same spot, so the count below also shows that no two nodes lie
    // on top of each other.
    std::set<std::pair<int, int>> Centres;
    std::set<int> Columns;
    for (const auto& Circle : Canvas.Of(TKind::Circle)) {
        Centres.emplace(Circle.X, Circle.Y);
        Columns.insert(Circle.X);
    }
    EXPECT_EQ(Centres.size(), 5u + 7u + 2u) << "4 inputs and the bias, 6 hidden and the bias, 2 outputs";
    EXPECT_EQ(Columns.size(), 3u);
    const auto Moves = Canvas.Of(TKind::Move);
    const auto Lines = Canvas.Of(TKind::Line);
    // Each line is a move to its start followed by a line to its end. The counts must match before
    // the loop may use one index for both.
    ASSERT_EQ(Moves.size(), Lines.size());
    for (size_t i = 0; i < Lines.size(); ++i) {
        EXPECT_TRUE(Centres.contains({Moves[i].X, Moves[i].Y})) << i;
        EXPECT_TRUE(Centres.contains({Lines[i].X, Lines[i].Y})) << i;
        EXPECT_LT(Moves[i].X, Lines[i].X) << "from a column to the next";
    }
    // The first neuron's five weights come from the four inputs and the bias, top to bottom.
    for (size_t k = 1; k < 5; ++k)
        EXPECT_GT(Moves[k].Y, Moves[k - 1].Y);
}

TEST_F(NetworkPictureTest, NodesAreFilledByTheirActivationAndLabelled)
{
    const TVector Inputs = VectorOf({0.6, -0.8, 0, 1});
    const auto Activations = NetworkActivations(Net, Inputs);
    ASSERT_EQ(Activations.size(), 3u);
    // The first layer is the inputs themselves, unchanged; the hidden neurons and the outputs
    // follow.
    EXPECT_EQ(Activations[0], (std::vector<double>{0.6, -0.8, 0, 1}));
    DrawNetwork(Canvas, Net, Activations, 460, 260);
    const auto Circles = Canvas.Of(TKind::Circle);
    // Circles are drawn column by column with the bias last: 0 to 3 are the inputs, 4 their bias,
    // 5 to 10 the hidden neurons, 11 their bias, 12 and 13 the outputs. The indices below rest on
    // this order.
    ASSERT_EQ(Circles.size(), 14u);
    EXPECT_EQ(Circles[1].Color, ActivationColor(-0.8));
    EXPECT_EQ(Circles[4].Color, ActivationColor(-1)) << "the bias node holds dBias";
    EXPECT_EQ(Circles[12].Color, ActivationColor(Activations[2][0]));
    EXPECT_EQ(Circles[13].Color, ActivationColor(Activations[2][1]));

    std::vector<std::string> Texts;
    for (const auto& Text : Canvas.Of(TKind::Text))
        Texts.push_back(Text.Text);
    char Left[32];
    // The format always prints a sign, which is why the labels for 0 and 1 read +0.00 and +1.00.
    std::snprintf(Left, sizeof Left, "left track %+.2f", Activations[2][0]);
    const std::vector<std::string> Labels{
        "closest mine x +0.60", "closest mine y -0.80", "look-at x +0.00", "look-at y +1.00", Left, "bias"};
    // Only asks that these labels are among the texts; the picture may draw others as well.
    EXPECT_THAT(Texts, ::testing::IsSupersetOf(Labels));
}

TEST(NetworkPictureScaleTest, WidthsAndColours)
{
    // The widths fit 1 + 2 x |weight|, rounded: 0.2 gives 1.4 and so 1, -0.3 gives 1.6 and so 2,
    // and 3 gives 7. A weight of 100 shows that 7 is the limit.
    const std::pair<double, int> Widths[] = {{0, 1}, {0.2, 1}, {-0.3, 2}, {1, 3}, {-1, 3}, {3, 7}, {100, 7}};
    for (const auto& [Weight, Width] : Widths)
        EXPECT_EQ(WeightWidth(Weight), Width) << Weight;
    EXPECT_EQ(ActivationColor(0), White);
    EXPECT_EQ(ActivationColor(1), PositiveWeight);
    EXPECT_EQ(ActivationColor(-1), NegativeWeight);
    // An activation beyond 1 keeps the end colour, so large values cannot run past the scale.
    EXPECT_EQ(ActivationColor(5), PositiveWeight);
    // Lies halfway between the white of 0 and the full colour of 1.
    EXPECT_EQ(ActivationColor(0.5), (minebots::Color{144, 179, 214}));
}

TEST_F(NetworkPictureTest, WithoutActivationsTheNeuronsAreWhite)
{
    DrawNetwork(Canvas, Net, {}, 460, 260);
    const auto Circles = Canvas.Of(TKind::Circle);
    // Takes the first and last neuron of each column and leaves out circles 4 and 11, the bias
    // nodes.
    for (size_t i : {0u, 3u, 5u, 10u, 12u, 13u})
        EXPECT_EQ(Circles[i].Color, White) << i;
}

namespace {

// Every sweeper's fitness, as the selection reads it.
auto FitnessOf(const TController& Controller)
{
    // Holds a reference and reads the fitness at each call, so it sees later edits but must not
    // outlive the controller.
    return [&Controller](size_t i) { return Controller.GetSweepers()[i].Fitness; };
}

}

class SelectionTest : public TSeededTest {
protected:
    SelectionTest() : World(Settings, 1) {}

    // Sets the first sweepers in order and leaves the rest as they are, at 0 in a new world. The
    // list must not be longer than the population.
    void Fitnesses(std::initializer_list<double> Values)
    {
        EditState(World.Controller, [Values](TControllerState& State) {
            size_t i = 0;
            for (double Value : Values)
                State.Sweepers[i++].Fitness = Value;
        });
    }

    size_t Count() const { return World.Controller.GetSweepers().size(); }

    minebots::detail::World World;
};

TEST_F(SelectionTest, TheLeaderIsTheFittestAndTheFirstAmongEquals)
{
    EXPECT_EQ(LeaderOf(Count(), FitnessOf(World.Controller)), 0) << "all at 0";
    Fitnesses({1, 3, 0, 3, 2});
    EXPECT_EQ(LeaderOf(Count(), FitnessOf(World.Controller)), 1);
    // Index 29 is the last of the 30 sweepers, so the search has to reach the very end.
    EditState(World.Controller, [](TControllerState& State) { State.Sweepers[29].Fitness = 4; });
    EXPECT_EQ(LeaderOf(Count(), FitnessOf(World.Controller)), 29);
}

TEST_F(SelectionTest, RanksShareTheBetterPlaceAmongEquals)
{
    // A rank is 1 plus the number of sweepers that are strictly fitter. The two at 3 share rank 1,
    // the one at 2 has two ahead of it and gets 3, and the one at 1 gets 4.
    Fitnesses({1, 3, 0, 3, 2});
    const auto Fitness = FitnessOf(World.Controller);
    EXPECT_EQ(FitnessRank(Count(), Fitness, 1), 1);
    EXPECT_EQ(FitnessRank(Count(), Fitness, 3), 1);
    EXPECT_EQ(FitnessRank(Count(), Fitness, 4), 3);
    EXPECT_EQ(FitnessRank(Count(), Fitness, 0), 4);
    EXPECT_EQ(FitnessRank(Count(), Fitness, 2), 5) << "the other 25 are at 0 too";
}

TEST_F(SelectionTest, AClickPicksTheNearestSweeper)
{
    EditState(World.Controller, [](TControllerState& State) {
        for (TSweeperState& Sweeper : State.Sweepers)
            Sweeper.Position = TSVector2D(390, 390);
        State.Sweepers[7].Position = TSVector2D(100, 100);
        State.Sweepers[12].Position = TSVector2D(110, 100);
    });
    const auto XOf = [this](size_t i) { return World.Controller.GetSweepers()[i].Position.X; };
    const auto YOf = [this](size_t i) { return World.Controller.GetSweepers()[i].Position.Y; };
    // Sweeper 7 is at a squared distance of 16 + 400 = 416 and sweeper 12 at 36 + 400 = 436. For
    // the next click they are at 136 and 116, so the choice turns round.
    EXPECT_EQ(NearestSweeper(Count(), XOf, YOf, 104, 120), 7);
    EXPECT_EQ(NearestSweeper(Count(), XOf, YOf, 106, 90), 12);
    // A click far from all sweepers still picks one; there is no greatest distance.
    EXPECT_EQ(NearestSweeper(Count(), XOf, YOf, 0, 0), 7);
    EXPECT_EQ(NearestSweeper(Count(), XOf, YOf, 399, 399), 0) << "the first of equals";
}

TEST_F(SelectionTest, TheActivationsAreTheSameWhicheverKernelStepsTheFrames)
{
    // Null comes first, so Seen[0] is the one-by-one result that the others are measured against.
    // The loop at the end starts at 1, where each choice is a real kernel with a name.
    std::vector<TKernelChoice> Choices{nullptr};
    for (const TFrameKernel* Kernel : FrameKernels())
        if (KernelRunsHere(*Kernel))
            Choices.push_back(Kernel);
    std::vector<std::vector<std::vector<double>>> Seen;
    for (TKernelChoice Kernel : Choices) {
        // Every world gets the same settings and seed, so only the kernel differs between the
        // runs.
        minebots::detail::World Run(Settings, 7, {.Kernel = Kernel});
        for (int Frame = 0; Frame < 300; ++Frame)
            Run.Controller.Update();
        const std::vector<TMinesweeper>& Sweepers = Run.Controller.GetSweepers();
        const TMinesweeper& Leader = Sweepers[static_cast<size_t>(LeaderOf(Sweepers.size(), FitnessOf(Run.Controller)))];
        // Stores plain numbers, since the world and the leader in it are gone at the end of each
        // pass.
        Seen.push_back(NetworkActivations(Leader.Brain, Leader.SensedInputs(Run.Controller.GetMines())));
    }
    // Makes sure that at least one kernel ran beside the reference; otherwise the loop below would
    // compare nothing.
    ASSERT_GE(Seen.size(), 2u);
    // Compares the doubles exactly, without a tolerance, so a difference in the last bit fails.
    for (size_t i = 1; i < Seen.size(); ++i)
        EXPECT_EQ(Seen[i], Seen[0]) << Choices[i]->Name;
}
