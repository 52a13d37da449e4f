/*
 * Drives a single sweeper through its frame: it finds the nearest mine, runs the network, then
 * turns, moves and wraps on a 400 by 400 field. Several tests load hand-made weights, place the
 * sweeper, call Update and read the tracks. The network takes its shape from Settings at
 * construction, while Update compares the output count with Settings as they are at that moment.
 * Construction and Reset draw from the shared Random, so the order of draws matters wherever a
 * test replays them.
 */
#include "core/agent/minesweeper.h"

#include <array>
#include <cmath>
#include <numbers>

#include "core/math/deterministic_math.h"
#include "support.h"

using std::numbers::pi;

namespace {

// Sweepers with a 4-2 network whose weights the test chooses: output 0 reads
// input A and output 1 reads input B, so the tracks show what the network saw.
class MinesweeperTest : public TSeededTest {
protected:
    void SetUp() override
    {
        TSeededTest::SetUp();
        // Without a hidden layer the outputs read the inputs directly, which leaves 10 weights:
        // four inputs and a bias for each of two outputs.
        Settings.iNumHidden = 0;
    }

    // Output 0 sees input A only, output 1 input B only; -1 for none.
    static TVector Reading(int A, int B)
    {
        // Reading(0, 1) gives 1 0 0 0 0 and then 0 1 0 0 0, where the fifth weight of each group
        // belongs to the bias. An index of -1 matches no k, so that output gets only zeros.
        TVector Vector;
        for (int Output : {A, B})
            for (int k = 0; k < 5; ++k)
                Vector.Add(k == Output ? 1 : 0);
        return Vector;
    }

    static TMineField MinesAt(std::initializer_list<TSVector2D> Positions)
    {
        TMineField Mines(400, 400, static_cast<int32_t>(Positions.size()));
        for (const TSVector2D& Position : Positions)
            Mines.Add(Position);
        return Mines;
    }

    static void Place(TMinesweeper& Sweeper, double X, double Y, double Rotation)
    {
        Sweeper.Position = TSVector2D(X, Y);
        Sweeper.Rotation = Rotation;
    }

    static double Seen(double Input) { return TNeuralNet::Sigmoid(Input, 1); }
};

}

TEST_F(MinesweeperTest, ConstructionDrawsTheNetworkThenThePlacement)
{
    Settings.iNumHidden = 1;
    // The saved engine state lets the test replay the constructor's draws in the order network, X,
    // Y, rotation. Net below is built just to use up the draws of the weights, so that the next
    // one is X.
    const std::mt19937_64 Start = Random.Engine;
    const TMinesweeper Sweeper(Settings, Random);
    Random.Engine = Start;
    const TNeuralNet Net(Settings, Random);
    const double X = Random.RandomUnit() * 400;
    const double Y = Random.RandomUnit() * 400;
    const double Rotation = Random.RandomUnit() * 2 * pi;
    EXPECT_EQ(Sweeper.Position.X, X);
    EXPECT_EQ(Sweeper.Position.Y, Y);
    EXPECT_EQ(Sweeper.Rotation, Rotation);
    EXPECT_EQ(Sweeper.Fitness, 0);
    EXPECT_EQ(Sweeper.Speed, 0);
    EXPECT_EQ(Sweeper.LeftTrack, 0.16);
    EXPECT_EQ(Sweeper.RightTrack, 0.16);
    EXPECT_EQ(Sweeper.Scale, 5);
    EXPECT_EQ(Sweeper.ClosestMine, 0);
    EXPECT_EQ(Sweeper.LookAt.X, 0);
    EXPECT_EQ(Sweeper.LookAt.Y, 0);
    EXPECT_EQ(Sweeper.WeightCount(), 44);
}

TEST_F(MinesweeperTest, TheNetworkSeesTheNormalisedVectorFromTheClosestMine)
{
    struct TCase {
        double FromMineX, FromMineY, SeenX, SeenY;
    };
    const TCase Cases[] = {{3, 4, 0.6, 0.8}, {5, 0, 1, 0}, {0, -2, 0, -1}, {-3, -4, -0.6, -0.8}};
    for (const TCase& Case : Cases) {
        TMinesweeper Sweeper(Settings, Random);
        Sweeper.LoadWeights(Reading(0, 1));
        Place(Sweeper, 200, 200, 0);
        // The offset (3, 4) puts the mine at (197, 196); the vector from mine to sweeper has
        // length 5 and normalises to (0.6, 0.8). The mine at (10, 10) is far away and must not be
        // chosen.
        Sweeper.Update(MinesAt({{200 - Case.FromMineX, 200 - Case.FromMineY}, {10, 10}}));
        TSVector2D Expected(Case.FromMineX, Case.FromMineY);
        Expected.Normalize();
        EXPECT_NEAR(Expected.X, Case.SeenX, 1e-15);
        EXPECT_EQ(Sweeper.LeftTrack, Seen(Expected.X)) << Case.FromMineX << ", " << Case.FromMineY;
        EXPECT_EQ(Sweeper.RightTrack, Seen(Expected.Y)) << Case.FromMineX << ", " << Case.FromMineY;
        EXPECT_EQ(Sweeper.ClosestMine, 0);
    }
}

TEST_F(MinesweeperTest, TheNetworkSeesThePreviousHeading)
{
    TMinesweeper Sweeper(Settings, Random);
    Sweeper.LoadWeights(Reading(2, 3));
    const TMineField Mines = MinesAt({{10, 10}});
    Place(Sweeper, 200, 200, 1);
    Sweeper.Update(Mines);
    EXPECT_EQ(Sweeper.LeftTrack, 0.5) << "the first Update sees the heading (0, 0)";
    EXPECT_EQ(Sweeper.RightTrack, 0.5);

    // Equal tracks mean no turn, so Rotation is still 1 and the heading is (-sin 1, cos 1). It is
    // copied because the next Update overwrites LookAt.
    const TSVector2D Heading = Sweeper.LookAt;
    EXPECT_EQ(Heading.X, -DeterministicSin(1.0));
    EXPECT_EQ(Heading.Y, DeterministicCos(1.0));
    Sweeper.Reset(Random);
    Sweeper.Update(Mines);
    EXPECT_EQ(Sweeper.LeftTrack, Seen(Heading.X)) << "after Reset the heading of the last Update is seen";
    EXPECT_EQ(Sweeper.RightTrack, Seen(Heading.Y));
}

TEST_F(MinesweeperTest, SensedInputsAreWhatTheNextUpdateSees)
{
    Settings.iNumHidden = 1;
    TMinesweeper Sweeper(Settings, Random);
    const TMineField Mines = MinesAt({{10, 10}, {203, 204}, {300, 300}});
    Place(Sweeper, 200, 200, 1);
    EXPECT_EQ(Sweeper.SensedInputs(Mines), VectorOf({-0.6, -0.8, 0, 0}));
    EXPECT_EQ(Sweeper.ClosestMine, 0) << "sensing changes nothing";
    for (int Frame = 0; Frame < 5; ++Frame) {
        // The prediction must be taken before Update, which changes the position and heading that
        // the inputs are made from.
        const std::vector<double> Tracks = Sweeper.Brain.LayerOutputs(Sweeper.SensedInputs(Mines)).back();
        Sweeper.Update(Mines);
        EXPECT_EQ(Tracks, (std::vector<double>{Sweeper.LeftTrack, Sweeper.RightTrack})) << "frame " << Frame;
    }
    EXPECT_EQ(Sweeper.SensedInputs(Mines).GetValue(2), Sweeper.LookAt.X);
}

TEST_F(MinesweeperTest, ClosestMineTiesGoToTheLowerIndex)
{
    TMinesweeper Sweeper(Settings, Random);
    Place(Sweeper, 200, 200, 0);
    // Mines 1, 2 and 3 are all 10 away; a search that compared with <= would end at 3 instead of
    // 1.
    Sweeper.Update(MinesAt({{300, 300}, {190, 200}, {210, 200}, {200, 190}}));
    EXPECT_EQ(Sweeper.ClosestMine, 1);
    Place(Sweeper, 200, 200, 0);
    Sweeper.Update(MinesAt({{300, 300}, {190, 200}, {210, 200}, {200, 195}}));
    EXPECT_EQ(Sweeper.ClosestMine, 3);
}

TEST_F(MinesweeperTest, ATouchNeedsADistanceBelowSizePlusFive)
{
    TMinesweeper Sweeper(Settings, Random);
    const TMineField Mines = MinesAt({{0, 0}, {100, 100}});
    Sweeper.ClosestMine = 1;
    // The reach is 2 + 5 = 7, so a distance of exactly 7 misses, while the next double below 107
    // touches.
    Sweeper.Position = TSVector2D(107, 100);
    EXPECT_EQ(Sweeper.TouchedMine(Mines, TTouchReach(2)), -1);
    Sweeper.Position = TSVector2D(std::nextafter(107.0, 0.0), 100);
    EXPECT_EQ(Sweeper.TouchedMine(Mines, TTouchReach(2)), 1);
    Sweeper.Position = TSVector2D(100, 100);
    EXPECT_EQ(Sweeper.TouchedMine(Mines, TTouchReach(2)), 1);
}

TEST_F(MinesweeperTest, WrapsAtTheEdgesOfTheField)
{
    // With zero weights both tracks are 0.5: one unit straight ahead per frame.
    struct TCase {
        double X, Y, Rotation, ExpectedX, ExpectedY;
    };
    // Rotation 0 moves towards +Y and pi / 2 towards -X. Passing an edge puts the sweeper on the
    // opposite edge and drops the overshoot: 399.5 + 1 = 400.5 becomes 0, and 0.5 - 1 = -0.5
    // becomes 400. Landing exactly on 400 or 0 does not wrap.
    const TCase Cases[] = {
        {200, 200, 0, 200, 201},
        {200, 399, 0, 200, 400},
        {200, 399.5, 0, 200, 0},
        {200, 0.5, pi, 200, 400},
        {399, 200, -pi / 2, 400, 200},
        {399.5, 200, -pi / 2, 0, 200},
        {0.5, 200, pi / 2, 400, 200},
        {1, 200, pi / 2, 0, 200},
    };
    const TMineField Mines = MinesAt({{100, 100}});
    for (const TCase& Case : Cases) {
        TMinesweeper Sweeper(Settings, Random);
        Sweeper.LoadWeights(Reading(-1, -1));
        Place(Sweeper, Case.X, Case.Y, Case.Rotation);
        Sweeper.Update(Mines);
        EXPECT_EQ(Sweeper.Speed, 1);
        EXPECT_EQ(Sweeper.Rotation, Case.Rotation);
        EXPECT_NEAR(Sweeper.Position.X, Case.ExpectedX, 1e-12) << Case.X << ", " << Case.Y << " heading " << Case.Rotation;
        EXPECT_NEAR(Sweeper.Position.Y, Case.ExpectedY, 1e-12) << Case.X << ", " << Case.Y << " heading " << Case.Rotation;
    }
}

TEST_F(MinesweeperTest, TurningIsClampedToTheMaximumTurnRate)
{
    // Track outputs from bias weights alone (dBias is -1).
    struct TCase {
        double LeftBias, RightBias;
    };
    const TCase Cases[] = {{-3, 3}, {3, -3}, {-0.2, 0}, {0, -0.2}, {0, 0}};
    for (const TCase& Case : Cases) {
        TMinesweeper Sweeper(Settings, Random);
        // Indexes 4 and 9 are the bias weights. For -3 and 3 the tracks are the sigmoids of 3 and
        // -3, about 0.953 and 0.047; their difference of 0.905 is cut to 0.3 and Rotation becomes
        // 1.3. For -0.2 and 0 the difference is about 0.05 and applies in full.
        Sweeper.LoadWeights(VectorOf({0, 0, 0, 0, Case.LeftBias, 0, 0, 0, 0, Case.RightBias}));
        Place(Sweeper, 200, 200, 1);
        Sweeper.Update(MinesAt({{100, 100}}));
        const double Difference = Sweeper.LeftTrack - Sweeper.RightTrack;
        const double Expected = std::abs(Difference) > 0.3 ? std::copysign(0.3, Difference) : Difference;
        EXPECT_EQ(Sweeper.Rotation, 1 + Expected) << Case.LeftBias << " / " << Case.RightBias;
        EXPECT_EQ(Sweeper.Speed, Sweeper.LeftTrack + Sweeper.RightTrack);
    }
}

TEST_F(MinesweeperTest, ExtraOutputsAreAcceptedAndTooFewRaise)
{
    Settings.iNumOutputs = 3;
    TMinesweeper ThreeOutputs(Settings, Random);
    // The network keeps three outputs while Settings now asks for two, and a surplus passes the
    // count check.
    Settings.iNumOutputs = 2;
    ThreeOutputs.Update(MinesAt({{100, 100}}));
    EXPECT_NE(ThreeOutputs.LeftTrack, 0.16);

    TMinesweeper TwoOutputs(Settings, Random);
    Settings.iNumOutputs = 3;
    EXPECT_ERROR(TwoOutputs.Update(MinesAt({{100, 100}})), "Invalid output count returned from brain.update");
    EXPECT_EQ(TwoOutputs.LeftTrack, 0.16);
}

TEST_F(MinesweeperTest, FewerThanTwoOutputsFailOnReadingThem)
{
    for (auto [Outputs, Message] : {std::pair{1, "List index out of bounds (1)"}, {0, "List index out of bounds (0)"}}) {
        // Network and Settings agree here, so the count check passes and the error comes from
        // reading the list: with one output index 1 fails, with none index 0 already does.
        Settings.iNumOutputs = Outputs;
        TMinesweeper Sweeper(Settings, Random);
        EXPECT_ERROR(Sweeper.Update(MinesAt({{100, 100}})), Message);
    }
}

TEST_F(MinesweeperTest, SensingErrorsLeaveTheSweeperAsItWas)
{
    struct TCase {
        const char* Name;
        int32_t Inputs;
        std::initializer_list<TSVector2D> Mines;
        const char* Message;
    };
    const TCase Cases[] = {
        {"no mine", 4, {}, "Invalid floating point operation"},
        {"on its mine", 4, {{300, 300}, {200, 200}}, "Invalid floating point operation"},
        {"five inputs", 5, {{300, 300}, {100, 150}}, "Invalid number of inputs passed to TNeuralNet.Update!!!"},
    };
    for (const TCase& Case : Cases) {
        Settings.iNumInputs = Case.Inputs;
        TMinesweeper Sweeper(Settings, Random);
        Place(Sweeper, 200, 200, 1);
        EXPECT_ERROR(Sweeper.Update(MinesAt(Case.Mines)), Case.Message);
        EXPECT_EQ(Sweeper.Position.X, 200) << Case.Name;
        EXPECT_EQ(Sweeper.Position.Y, 200) << Case.Name;
        EXPECT_EQ(Sweeper.Rotation, 1) << Case.Name;
        EXPECT_EQ(Sweeper.LeftTrack, 0.16) << Case.Name;
        EXPECT_EQ(Sweeper.Speed, 0) << Case.Name;
        EXPECT_EQ(Sweeper.LookAt.X, 0) << Case.Name;
        // ClosestMine is stored before the error is raised, so it is the one checked field that
        // can change. In the last case (100, 150) is about 112 away and (300, 300) about 141,
        // which makes it 1.
        EXPECT_EQ(Sweeper.ClosestMine, Case.Mines.size() == 2 ? 1 : 0) << Case.Name;
    }
}

TEST_F(MinesweeperTest, ResetPlacesAnewAndKeepsTheMotion)
{
    TMinesweeper Sweeper(Settings, Random);
    Sweeper.Update(MinesAt({{100, 100}}));
    Sweeper.AddFitness();
    EXPECT_EQ(Sweeper.Fitness, 1);
    TMinesweeper& Reset = Sweeper;
    const double Speed = Reset.Speed;
    const double Left = Reset.LeftTrack;
    const TSVector2D LookAt = Reset.LookAt;
    Reset.Reset(Random);
    // The second Reset goes on with the random stream, so it should land somewhere else than the
    // first.
    const TSVector2D First = Reset.Position;
    Reset.Reset(Random);
    EXPECT_NE(Reset.Position.X, First.X);
    EXPECT_NE(Reset.Position.Y, First.Y);
    for (double Coordinate : {First.X, First.Y, Reset.Position.X, Reset.Position.Y}) {
        EXPECT_GE(Coordinate, 0);
        EXPECT_LT(Coordinate, 400);
    }
    EXPECT_EQ(Reset.Fitness, 0);
    EXPECT_EQ(Reset.Speed, Speed);
    EXPECT_EQ(Reset.LeftTrack, Left);
    EXPECT_EQ(Reset.LookAt.X, LookAt.X);
    EXPECT_EQ(Reset.LookAt.Y, LookAt.Y);
}

TEST_F(MinesweeperTest, ShapeToWorldScalesTurnsAndMoves)
{
    TMinesweeper Sweeper(Settings, Random);
    Place(Sweeper, 100, 200, pi / 2);
    // A quarter turn takes (0, 1) to (-1, 0); scaled by 5 and moved by (100, 200) it becomes (95,
    // 200). The points are overwritten in place.
    std::array<TShapePoint, 2> Points = {{{0, 1}, {1, 0}}};
    Sweeper.ShapeToWorld(Points);
    EXPECT_NEAR(Points[0].X, 95, 1e-12);
    EXPECT_NEAR(Points[0].Y, 200, 1e-12);
    EXPECT_NEAR(Points[1].X, 100, 1e-12);
    EXPECT_NEAR(Points[1].Y, 205, 1e-12);
    EXPECT_EQ(Sweeper.Position.X, 100);
}
