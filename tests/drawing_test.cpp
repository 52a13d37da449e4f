#include <utility>
#include <vector>

#include "recording_canvas.h"
#include "simulation/controller.h"
#include "simulation/shapes.h"
#include "support.h"

using TKind = TRecordingCanvas::TKind;
using TPoints = std::vector<std::pair<int, int>>;

namespace {

class DrawingTest : public TSeededTest {
protected:
    static TPoints PointsOf(const std::vector<TRecordingCanvas::TOperation>& Operations)
    {
        TPoints Points;
        for (const auto& Operation : Operations)
            Points.emplace_back(Operation.X, Operation.Y);
        return Points;
    }

    // The pen colour in force at each sweeper's first move, after the mines.
    static std::vector<TColor> SweeperColours(const TRecordingCanvas& Canvas, int32_t MineCount)
    {
        std::vector<TColor> Colours;
        TColor Pen{};
        int Moves = 0;
        for (const auto& Operation : Canvas.Operations) {
            if (Operation.Kind == TKind::Pen)
                Pen = Operation.Color;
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
    Controller.Mines.Place(0, {100, 200});
    TRecordingCanvas Canvas;
    Controller.Render(Canvas);
    const auto& Ops = Canvas.Operations;
    ASSERT_GE(Ops.size(), 9u);
    EXPECT_EQ(Ops[0].Kind, TKind::Bold);
    EXPECT_EQ(Ops[1].Text, "Generation:          0");
    EXPECT_EQ(Ops[2].Kind, TKind::Pen);
    EXPECT_EQ(Ops[2].Color, Green);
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
    Controller.MineToWorld(Mine, TSVector2D(4.5, 5.5));
    EXPECT_EQ(Mine[0].X, 3.5);
    EXPECT_EQ(Mine[0].Y, 4.5);
    Controller.Mines.Place(0, {4.5, 5.5});
    TRecordingCanvas Canvas;
    Controller.Render(Canvas);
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
    Controller.Render(Canvas);
    EXPECT_EQ(Canvas.Of(TKind::Move).size(), 2u + 3 * 4);
    EXPECT_EQ(Canvas.Of(TKind::Line).size(), 2u * 4 + 3 * 14);

    const TMinesweeper& First = Controller.Sweepers[0];
    auto Shape = SweeperShape;
    First.ShapeToWorld(Shape);
    const auto Moves = Canvas.Of(TKind::Move);
    EXPECT_EQ(Moves[2].X, static_cast<int>(std::nearbyint(Shape[0].X)));
    EXPECT_EQ(Moves[3].Y, static_cast<int>(std::nearbyint(Shape[4].Y)));
    EXPECT_EQ(Moves[5].X, static_cast<int>(std::nearbyint(Shape[10].X)));
}

TEST_F(DrawingTest, EliteSweepersAreRed)
{
    struct TCase {
        int32_t Elite;
        std::vector<TColor> Colours;
    };
    const TCase Cases[] = {
        {0, {Black, Black, Black, Black}},
        {2, {Red, Red, Black, Black}},
        {-1, {Red, Red, Red, Red}},
        {4, {Red, Red, Red, Red}},
        {9, {Red, Red, Red, Red}},
    };
    Settings.iNumSweepers = 4;
    Settings.iNumMines = 3;
    TController Controller(Settings, Random);
    for (const TCase& Case : Cases) {
        Settings.iNumElite = Case.Elite;
        TRecordingCanvas Canvas;
        Controller.Render(Canvas);
        EXPECT_EQ(SweeperColours(Canvas, 3), Case.Colours) << "iNumElite " << Case.Elite;
    }
}

TEST_F(DrawingTest, FastModeDrawsTheGraphAlone)
{
    TController Controller(Settings, Random);
    Controller.ToggleFastMode();
    Controller.Generations = 3;
    Controller.GA.BestFitness = 9;
    Controller.GA.TotalFitness = 10;
    for (double Value : {5.0, 9.0, 1.0})
        Controller.BestHistory.Add(Value);
    for (double Value : {2.5, 4.0, 0.5})
        Controller.AverageHistory.Add(Value);

    TRecordingCanvas Canvas;
    Controller.Render(Canvas);
    std::vector<std::string> Texts;
    for (const auto& Text : Canvas.Of(TKind::Text))
        Texts.push_back(Text.Text);
    EXPECT_EQ(Texts,
        (std::vector<std::string>{"Generation:          3", "Best Fitness:        9", "Average Fitness:     0.333333333333333"}));
    // h = 400 / 4 = 100 and s = 400 / 20 = 20.
    const auto Pens = Canvas.Of(TKind::Pen);
    EXPECT_EQ(Pens.size(), 2u);
    EXPECT_EQ(Pens[0].Color, Red);
    EXPECT_EQ(Pens[1].Color, Blue);
    EXPECT_EQ(PointsOf(Canvas.Of(TKind::Move)), (TPoints{{0, 400}, {0, 400}}));
    EXPECT_EQ(PointsOf(Canvas.Of(TKind::Line)), (TPoints{{0, 300}, {100, 220}, {200, 380}, {0, 350}, {100, 320}, {200, 390}}));
}

TEST_F(DrawingTest, AGraphOfNoGenerationsHasNoLine)
{
    TController Controller(Settings, Random);
    Controller.ToggleFastMode();
    TRecordingCanvas Canvas;
    Controller.Render(Canvas);
    const auto Texts = Canvas.Of(TKind::Text);
    ASSERT_EQ(Texts.size(), 3u);
    for (const auto& Text : Texts)
        EXPECT_EQ(Text.Text.back(), '0') << Text.Text;
    EXPECT_TRUE(Canvas.Of(TKind::Line).empty());
}

TEST_F(DrawingTest, NumberTextsUseTheGeneralFormat)
{
    TController Controller(Settings, Random);
    Controller.ToggleFastMode();
    const std::pair<double, const char*> Cases[] = {{4, "4"}, {2.5, "2.5"}, {1.0 / 3, "0.333333333333333"}, {12.75, "12.75"}};
    for (const auto& [Value, Text] : Cases) {
        Controller.GA.BestFitness = Value;
        TRecordingCanvas Canvas;
        Controller.Render(Canvas);
        EXPECT_EQ(Canvas.Of(TKind::Text)[1].Text, std::string("Best Fitness:        ") + Text);
    }
}
