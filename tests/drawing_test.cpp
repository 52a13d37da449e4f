/*
 * Tests for what DrawWorld puts on a canvas in the field view and in the graph view. A test sets
 * Settings, builds a TController from them, and either edits its state or runs Update until a
 * generation ends. DrawWorld then draws into a TRecordingCanvas, whose recorded operations are
 * compared by kind, position, text and colour. Settings must be changed before the controller is
 * built from them, and many checks rely on the order of the operations: bold and text first, then
 * the mines, then the sweepers.
 */
#include <utility>
#include <vector>

#include "core/simulation/controller.h"
#include "core/simulation/drawing.h"
#include "core/simulation/shapes.h"
#include "edited_state.h"
#include "recording_canvas.h"
#include "support.h"

using TKind = TRecordingCanvas::TKind;
using TPoints = std::vector<std::pair<int, int>>;

namespace {

class DrawingTest : public TSeededTest {
protected:
    // Reads X and Y whatever the kind of the operation, so callers pass only ranges of moves and
    // lines.
    static TPoints PointsOf(const std::vector<TRecordingCanvas::TOperation>& Operations)
    {
        TPoints Points;
        for (const auto& Operation : Operations)
            Points.emplace_back(Operation.X, Operation.Y);
        return Points;
    }

    // The pen colour in force at each sweeper's first move, after the mines.
    static std::vector<minebots::Color> SweeperColours(const TRecordingCanvas& Canvas, int32_t MineCount)
    {
        std::vector<minebots::Color> Colours;
        // The pen is carried along from operation to operation, because a sweeper drawn in the
        // same colour as the one before it need not have a pen operation of its own.
        minebots::Color Pen{};
        int Moves = 0;
        for (const auto& Operation : Canvas.Operations) {
            if (Operation.Kind == TKind::Pen)
                Pen = Operation.Color;
            // The increment runs only for a move, since the kind is tested first, so Moves - 1 is
            // the index of the current move. A mine takes one move and a sweeper four: with 3
            // mines, moves 0 to 2 are skipped and moves 3, 7 and 11 start the first three
            // sweepers.
            if (Operation.Kind == TKind::Move && Moves++ >= MineCount && (Moves - 1 - MineCount) % 4 == 0)
                Colours.push_back(Pen);
        }
        return Colours;
    }
};

}

TEST_F(DrawingTest, AMineIsAClosedSquareAroundItsPosition)
{
    Settings.iNumMines = 1;
    Settings.iNumSweepers = 1;
    TController Controller(Settings, Random);
    EditState(Controller, [](TControllerState& State) { State.Mines[0] = {100, 200}; });
    TRecordingCanvas Canvas;
    DrawWorld(Controller, minebots::View::Field, Canvas);
    const auto& Ops = Canvas.Operations;
    // Stops the test before the fixed indexes and iterator offsets below could run past the end.
    ASSERT_GE(Ops.size(), 9u);
    EXPECT_EQ(Ops[0].Kind, TKind::Bold);
    EXPECT_EQ(Ops[1].Text, "Generation:          0");
    EXPECT_EQ(Ops[2].Kind, TKind::Pen);
    EXPECT_EQ(Ops[2].Color, Green);
    // Five points for four corners: the last repeats the first, which closes the square. The
    // corners lie 2 from the centre, so 100 gives 98 and 102.
    EXPECT_EQ(PointsOf({Ops.begin() + 3, Ops.begin() + 8}), (TPoints{{98, 198}, {98, 202}, {102, 202}, {102, 198}, {98, 198}}));
    EXPECT_EQ(Ops[3].Kind, TKind::Move);
    EXPECT_EQ(Ops[4].Kind, TKind::Line);
}

TEST_F(DrawingTest, PixelsRoundHalvesToEven)
{
    Settings.dMineScale = 1;
    Settings.iNumMines = 1;
    TController Controller(Settings, Random);
    auto Mine = MineShape;
    MineToWorld(Settings, Mine, TSVector2D(4.5, 5.5));
    // The world corners still hold their halves here, so the rounding seen below happens while
    // drawing. Halves are exact in binary, so comparing with == is sound.
    EXPECT_EQ(Mine[0].X, 3.5);
    EXPECT_EQ(Mine[0].Y, 4.5);
    EditState(Controller, [](TControllerState& State) { State.Mines[0] = {4.5, 5.5}; });
    TRecordingCanvas Canvas;
    DrawWorld(Controller, minebots::View::Field, Canvas);
    // Corners at 3.5 and 5.5 go to 4 and 6; 4.5 and 6.5 go to 4 and 6.
    EXPECT_EQ(
        PointsOf({Canvas.Operations.begin() + 3, Canvas.Operations.begin() + 7}), (TPoints{{4, 4}, {4, 6}, {6, 6}, {6, 4}}));
}

TEST_F(DrawingTest, EachSweeperIsFourFigures)
{
    Settings.iNumSweepers = 3;
    Settings.iNumMines = 2;
    TController Controller(Settings, Random);
    TRecordingCanvas Canvas;
    DrawWorld(Controller, minebots::View::Field, Canvas);
    EXPECT_EQ(Canvas.Of(TKind::Move).size(), 2u + 3 * 4);
    // Two mines of 4 lines and three sweepers of 14 make 50 lines.
    EXPECT_EQ(Canvas.Of(TKind::Line).size(), 2u * 4 + 3 * 14);

    const TMinesweeper& First = Controller.GetSweepers()[0];
    auto Shape = SweeperShape;
    First.ShapeToWorld(Shape);
    const auto Moves = Canvas.Of(TKind::Move);
    // Moves 0 and 1 belong to the two mines, so the first sweeper's four figures start at moves 2
    // to 5. Shape points 0, 4 and 10 begin its first, second and fourth figures.
    EXPECT_EQ(Moves[2].X, static_cast<int>(std::nearbyint(Shape[0].X)));
    EXPECT_EQ(Moves[3].Y, static_cast<int>(std::nearbyint(Shape[4].Y)));
    EXPECT_EQ(Moves[5].X, static_cast<int>(std::nearbyint(Shape[10].X)));
}

// Red marks exactly the sweepers that carry an elite copy of the last generation end.
TEST_F(DrawingTest, RedMarksTheEliteCopiesOfTheLastGenerationEnd)
{
    const std::vector<minebots::Color> AllBlack(10, Black);
    struct TCase {
        int32_t Elite;
        int32_t Copies;
        int32_t RedAfter; // the first sweepers red after the first generation end
    };
    const TCase Cases[] = {
        {4, 1, 4},
        {4, 2, 8},
        {3, 1, 0},  // an odd product skips the elite step
        {4, 3, 10}, // the copies stop when the population is full
        {0, 1, 0},
    };
    Settings.iNumSweepers = 10;
    Settings.iNumMines = 3;
    Settings.iNumTicks = 5;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Elite) + " x " + std::to_string(Case.Copies));
        Settings.iNumElite = Case.Elite;
        Settings.iNumCopiesElite = Case.Copies;
        TController Controller(Settings, Random);
        TRecordingCanvas Before;
        DrawWorld(Controller, minebots::View::Field, Before);
        // Comparing with ten blacks also checks that ten sweepers were drawn.
        EXPECT_EQ(SweeperColours(Before, 3), AllBlack) << "no elite before the first generation end";

        while (Controller.GetGenerations() == 0)
            Controller.Update();
        TRecordingCanvas After;
        DrawWorld(Controller, minebots::View::Field, After);
        std::vector<minebots::Color> Expected = AllBlack;
        // Elite copies take the lowest indexes, so red is a prefix: 4 x 2 turns sweepers 0 to 7
        // red and leaves 8 and 9 black.
        std::fill_n(Expected.begin(), Case.RedAfter, Red);
        EXPECT_EQ(SweeperColours(After, 3), Expected);
        EXPECT_EQ(Controller.EliteSweepers(), Case.RedAfter);
    }
}

TEST_F(DrawingTest, TheRedSweepersCarryTheBestGenomes)
{
    Settings.iNumSweepers = 10;
    Settings.iNumTicks = 200;
    Settings.iNumElite = 4;
    Settings.iNumCopiesElite = 2;
    TController Controller(Settings, Random);
    // Stops just before the Update that breeds, while fitness and genomes still belong to the
    // finished generation.
    while (!Controller.AtGenerationEnd())
        Controller.Update();
    const auto WeightsOf = [&](int32_t i) {
        const auto Weights = Controller.GetGA().Population.GetGenome(i).Weights.Values();
        // Copies the weights out, so that they outlast the breeding they are compared across.
        return std::vector<double>(Weights.begin(), Weights.end());
    };
    std::vector<std::pair<double, std::vector<double>>> Bred;
    for (int32_t i = 0; i < 10; ++i)
        Bred.emplace_back(Controller.GetSweepers()[static_cast<size_t>(i)].Fitness, WeightsOf(i));
    // Orders by fitness alone, worst first; equal fitness keeps sweeper order instead of falling
    // back to comparing weights.
    std::stable_sort(Bred.begin(), Bred.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    Controller.Update();
    // Copies of the fourth best, then of the third, the second and the best, two of each.
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(WeightsOf(i), Bred[static_cast<size_t>(6 + i / 2)].second) << i;
}

TEST_F(DrawingTest, FastModeDrawsTheGraphAlone)
{
    TController Controller(Settings, Random);
    EditState(Controller, [](TControllerState& State) {
        State.Generations = 3;
        State.LastBestFitness = 9;
        State.LastTotalFitness = 10;
        State.BestHistory = {5.0, 9.0, 1.0};
        State.AverageHistory = {2.5, 4.0, 0.5};
    });

    TRecordingCanvas Canvas;
    DrawWorld(Controller, minebots::View::Graph, Canvas);
    std::vector<std::string> Texts;
    for (const auto& Text : Canvas.Of(TKind::Text))
        Texts.push_back(Text.Text);
    // The average is the total of 10 shared among 30 sweepers.
    EXPECT_EQ(Texts,
        (std::vector<std::string>{"Generation:          3", "Best Fitness:        9", "Average Fitness:     0.333333333333333"}));
    // h = 400 / 4 = 100 and s = 400 / 20 = 20.
    const auto Pens = Canvas.Of(TKind::Pen);
    EXPECT_EQ(Pens.size(), 2u);
    EXPECT_EQ(Pens[0].Color, Red);
    EXPECT_EQ(Pens[1].Color, Blue);
    // One row up from y = 400 - v * s, so that the baseline is the picture's last row.
    EXPECT_EQ(PointsOf(Canvas.Of(TKind::Move)), (TPoints{{0, 399}, {0, 399}}));
    // The best value 9 lands at 400 - 9 * 20 - 1 = 219. The first value is drawn at x = 0, so each
    // curve begins with a vertical line up from the baseline.
    EXPECT_EQ(PointsOf(Canvas.Of(TKind::Line)), (TPoints{{0, 299}, {100, 219}, {200, 379}, {0, 349}, {100, 319}, {200, 389}}));
}

TEST_F(DrawingTest, AGraphOfNoGenerationsHasNoLine)
{
    TController Controller(Settings, Random);
    TRecordingCanvas Canvas;
    DrawWorld(Controller, minebots::View::Graph, Canvas);
    const auto Texts = Canvas.Of(TKind::Text);
    ASSERT_EQ(Texts.size(), 3u);
    // All three numbers are still zero, and the texts are drawn even without a history.
    for (const auto& Text : Texts)
        EXPECT_EQ(Text.Text.back(), '0') << Text.Text;
    EXPECT_TRUE(Canvas.Of(TKind::Line).empty());
}

TEST_F(DrawingTest, NumberTextsUseTheGeneralFormat)
{
    TController Controller(Settings, Random);
    // One third shows the limit of 15 significant digits; 4 and 2.5 show that no trailing zeros
    // are added.
    const std::pair<double, const char*> Cases[] = {{4, "4"}, {2.5, "2.5"}, {1.0 / 3, "0.333333333333333"}, {12.75, "12.75"}};
    for (const auto& [Value, Text] : Cases) {
        EditState(Controller, [Value](TControllerState& State) { State.LastBestFitness = Value; });
        TRecordingCanvas Canvas;
        DrawWorld(Controller, minebots::View::Graph, Canvas);
        EXPECT_EQ(Canvas.Of(TKind::Text)[1].Text, std::string("Best Fitness:        ") + Text);
    }
}
