// What the window shows besides the picture, and how it shows it: scaling, legend, progress,
// trails, starting again and an honest status; on the offscreen platform.
#include <QScreen>
#include <QTest>

#include <set>

#include "app/trails.h"
#include "core/simulation/champion_start.h"
#include "core/simulation/settings_at_fault.h"
#include "inspector/selection.h"
#include "pictures/picture.h"
#include "support.h"
#include "window_support.h"

namespace {

class WindowViewTest : public TSeededTest {
protected:
    std::unique_ptr<TWorld> NewWorld() const { return std::make_unique<TWorld>(Settings, 1); }

    TCapturingReporter Reporter;
};

int DifferentPixels(const QImage& A, const QImage& B, const QRect& Area)
{
    int Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            Count += A.pixel(X, Y) != B.pixel(X, Y);
    return Count;
}

void Steps(TMainWindow& Window, int Count)
{
    for (int i = 0; i < Count; ++i)
        QTest::keyClick(&Window, Qt::Key_Right);
}

}

TEST_F(WindowViewTest, TheFieldGrowsWithTheWindowCrispAndInItsShape)
{
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, " i"); // paused, so that a click finds the sweeper where it was drawn
    RunWindowThrough(Window,
        {{Always, [&] { Window.resize(1280, 720); }},
            {[&] { return Window.GetBackbuffer().size() == QSize(720, 720); },
                [&] {
                    const TController& Controller = Window.GetController();
                    EXPECT_EQ(Window.FieldArea(), QRect(280, 0, 720, 720));
                    EXPECT_EQ(Window.GetBackbuffer(), RenderPicture(Controller, TView::Field, 720, 720));
                    std::set<QRgb> Colours;
                    for (int Y = 40; Y < 720; ++Y) // below the generation's text
                        for (int X = 0; X < 720; ++X)
                            Colours.insert(Window.GetBackbuffer().pixel(X, Y));
                    EXPECT_EQ(Colours, (std::set<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 128, 0)}))
                        << "aliased lines: no blend of colours";
                    const QImage Screen = Window.grab().toImage();
                    EXPECT_EQ(Screen.pixel(100, 360), Screen.pixel(1200, 360)) << "the same margin on both sides";
                    EXPECT_NE(Screen.pixel(100, 360), qRgb(255, 255, 255));
                    const TSVector2D Position = Controller.Sweepers[7].Position;
                    QTest::mouseClick(&Window, Qt::LeftButton, {},
                        QPoint(280 + static_cast<int>(Position.X * 1.8), static_cast<int>(Position.Y * 1.8)));
                    EXPECT_EQ(Window.Inspector()->Selected(), NearestSweeper(Controller, Position.X, Position.Y));
                }}});
}

TEST_F(WindowViewTest, F11TogglesFullScreen)
{
    TMainWindow Window(NewWorld(), Reporter);
    Window.show();
    QTest::keyClick(&Window, Qt::Key_F11);
    EXPECT_TRUE(Window.windowState().testFlag(Qt::WindowFullScreen));
    QTest::keyClick(&Window, Qt::Key_F11);
    EXPECT_FALSE(Window.windowState().testFlag(Qt::WindowFullScreen));
    Window.close();
}

TEST_F(WindowViewTest, LShowsTheLegendOfTheFieldOrOfTheGraph)
{
    TMainWindow Window(NewWorld(), Reporter);
    const QRect LegendArea(0, 280, 250, 120);
    const QRect HintArea(100, 370, 200, 30);
    QTest::keyClicks(&Window, "l");
    EXPECT_TRUE(Window.LegendShown());
    const QImage Field = Window.grab().toImage();
    EXPECT_FALSE(SameIn(Field, Window.GetBackbuffer(), LegendArea));
    EXPECT_TRUE(SameIn(Field, Window.GetBackbuffer(), HintArea.intersected(QRect(270, 0, 130, 400)))) << "the hint has gone";
    QTest::keyClicks(&Window, "f");
    const QImage Graph = Window.grab().toImage();
    EXPECT_FALSE(SameIn(Graph, Window.GetBackbuffer(), LegendArea));
    EXPECT_FALSE(SameIn(Graph, Field, LegendArea)) << "the graph's own legend";
    QTest::keyClicks(&Window, "L");
    EXPECT_FALSE(Window.LegendShown());
    EXPECT_TRUE(SameIn(Window.grab().toImage(), Window.GetBackbuffer(), LegendArea));
}

TEST_F(WindowViewTest, TheGraphsLegendBringsAScaleOfGenerationAndFitness)
{
    TMainWindow Window(NewWorld(), Reporter);
    // Along the bottom right of the legend's box, and up the left edge above it, below the graph's texts.
    const QRect Generations(300, 360, 100, 40);
    const QRect Fitness(0, 60, 40, 200);
    QTest::keyClicks(&Window, "f");
    RunWindowThrough(Window, {{[&] { return Window.GetController().Generations >= 12; }}});
    QTest::keyClick(&Window, Qt::Key_Space);
    const QImage Plain = Window.grab().toImage();
    EXPECT_TRUE(SameIn(Plain, Window.GetBackbuffer(), Generations) && SameIn(Plain, Window.GetBackbuffer(), Fitness))
        << "without the legend, the graph alone";
    QTest::keyClicks(&Window, "l");
    const QImage Scaled = Window.grab().toImage();
    EXPECT_GT(DifferentPixels(Scaled, Window.GetBackbuffer(), Generations), 20);
    EXPECT_GT(DifferentPixels(Scaled, Window.GetBackbuffer(), Fitness), 20);
}

TEST_F(WindowViewTest, TheStatusCountsTheFramesOfTheRunningGeneration)
{
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClick(&Window, Qt::Key_Space);
    Steps(Window, 3);
    RunWindowThrough(Window,
        {{[&] { return Window.GetController().Ticks == 3; },
            [&] {
                const TOverlays Overlays = Window.CurrentOverlays();
                EXPECT_EQ(Overlays.Status, "Paused \u00b7 speed 1\u00d7");
                EXPECT_EQ(Overlays.Progress, "frame 3 / 2000");
                EXPECT_DOUBLE_EQ(Overlays.Fraction, 3.0 / 2000);
                EXPECT_EQ(Overlays.Error, "");
            }}});
}

TEST_F(WindowViewTest, AfterAnErrorTheStatusSaysSoWithTheErrorsText)
{
    Settings.iNumInputs = 5;
    TMainWindow Window(NewWorld(), Reporter);
    const std::string Message = "Invalid number of inputs passed to TNeuralNet.Update!!! (iNumInputs is 5; a sweeper gives 4)";
    RunWindowThrough(Window,
        {{[&] { return !Reporter.Messages.empty(); },
            [&] {
                EXPECT_EQ(Window.StoppedBy(), Message);
                const TOverlays Overlays = Window.CurrentOverlays();
                EXPECT_EQ(Overlays.Status, "Stopped by an error");
                EXPECT_EQ(Overlays.Error, Message);
            }}});
    EXPECT_EQ(Reporter.Messages, std::vector<std::string>{Message});
}

TEST_F(WindowViewTest, RStartsAgainWithANewSeedAndShiftRWithTheSameOne)
{
    TMainWindow Window(NewWorld(), Reporter);
    Window.NewSeed = [] { return 77; };
    RunWindowThrough(Window,
        {{[&] { return Window.GetController().Ticks >= 3; },
             [&] {
                 QTest::keyClick(&Window, Qt::Key_Space);
                 QTest::keyClick(&Window, Qt::Key_R);
                 EXPECT_EQ(Window.GetWorld().Seed, 77u);
                 EXPECT_EQ(Window.GetController().Ticks, 0);
                 EXPECT_EQ(Window.CurrentOverlays().Notice, "started again, new seed 77");
                 Steps(Window, 2);
             }},
            {[&] { return Window.GetController().Ticks == 2; },
                [&] {
                    QTest::keyClick(&Window, Qt::Key_R, Qt::ShiftModifier);
                    EXPECT_EQ(Window.GetWorld().Seed, 77u);
                    EXPECT_EQ(Window.GetController().Ticks, 0);
                    EXPECT_EQ(Window.CurrentOverlays().Notice, "started again, same seed 77");
                    Steps(Window, 5);
                }},
            {[&] { return Window.GetController().Ticks == 5; },
                [&] {
                    TWorld Fresh(Settings, 77);
                    for (int i = 0; i < 5; ++i)
                        Fresh.Controller.Update();
                    for (size_t i = 0; i < Fresh.Controller.Sweepers.size(); ++i) {
                        EXPECT_EQ(Window.GetController().Sweepers[i].Position.X, Fresh.Controller.Sweepers[i].Position.X) << i;
                        EXPECT_EQ(Window.GetController().Sweepers[i].Position.Y, Fresh.Controller.Sweepers[i].Position.Y) << i;
                    }
                }}});
}

// A window that watches a champion watches it again in the world started anew, without breeding.
TEST_F(WindowViewTest, StartingAgainWatchesTheSameNetwork)
{
    std::unique_ptr<TWorld> World = NewWorld();
    const TVector Champion = World->Controller.GA.Population.GetGenome(3).Weights;
    const auto Watch = [&Champion](TController& Controller) { WatchNetwork(Controller, Champion); };
    Watch(World->Controller);
    TMainWindow Window(std::move(World), Reporter);
    Window.NewSeed = [] { return 77; };
    Window.PrepareStart = Watch;
    RunWindowThrough(Window, {{Always, [&] { QTest::keyClick(&Window, Qt::Key_R); }}});
    const TController& Controller = Window.GetController();
    ASSERT_EQ(Window.GetWorld().Seed, 77u);
    EXPECT_FALSE(Controller.Breeding);
    for (int32_t i = 0; i < Controller.SweeperCount; ++i)
        EXPECT_EQ(Controller.GA.Population.GetGenome(i).Weights, Champion) << "genome " << i;
}

TEST_F(WindowViewTest, StartingAgainAfterAnErrorRunsAgain)
{
    Settings.iNumInputs = 5;
    TMainWindow Window(NewWorld(), Reporter);
    RunWindowThrough(Window,
        {{[&] { return Reporter.Messages.size() == 1; },
             [&] {
                 QTest::keyClick(&Window, Qt::Key_R, Qt::ShiftModifier);
                 EXPECT_EQ(Window.StoppedBy(), "");
                 EXPECT_EQ(Window.CurrentOverlays().Status, "Running \u00b7 speed 1\u00d7");
             }},
            {[&] { return Reporter.Messages.size() == 2; }, [] {}}});
    EXPECT_NE(Window.StoppedBy(), "") << "the same settings meet the same error";
}

TEST_F(WindowViewTest, TTracesTheLastFramesOfEverySweeper)
{
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, " t");
    EXPECT_TRUE(Window.TrailsShown());
    Steps(Window, 40);
    const QRect BelowTheStatus(0, 60, 400, 300);
    RunWindowThrough(Window,
        {{[&] { return Window.GetController().Ticks == 40; },
            [&] {
                EXPECT_GT(DifferentPixels(Window.grab().toImage(), Window.GetBackbuffer(), BelowTheStatus), 300);
                QTest::keyClicks(&Window, "T");
                EXPECT_TRUE(SameIn(Window.grab().toImage(), Window.GetBackbuffer(), BelowTheStatus));
            }}});
}

TEST_F(WindowViewTest, FastModePaintsNoMoreOftenThanTheScreenShows)
{
    Settings.iNumTicks = 20;
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "f");
    QElapsedTimer Running;
    int64_t PaintsBefore = 0;
    RunWindowThrough(Window,
        {{Always,
             [&] {
                 Running.start();
                 PaintsBefore = Window.Paints();
             }},
            {[&] { return Window.GetController().Generations >= 1000; },
                [&] {
                    const double Rate = Window.screen()->refreshRate() > 0 ? Window.screen()->refreshRate() : 60;
                    EXPECT_LE(Window.Paints() - PaintsBefore, Running.elapsed() * Rate / 1000 + 3);
                    // Paused, it shows the last generation.
                    QTest::keyClick(&Window, Qt::Key_Space);
                }},
            {[&] {
                 return Window.Paints() > 0
                     && Window.GetBackbuffer() == RenderPicture(Window.GetController(), TView::Graph, 400, 400);
             },
                [] {}}});
}

// With the start-up hint gone before it fades, only the run loop paints in fast mode: in a slice in
// which a generation ends it paints the graph of the new one, in a slice in which none ends nothing.
TEST_F(WindowViewTest, FastModeRepaintsInTheSliceInWhichAGenerationEnds)
{
    Settings.iNumTicks = 20;
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "hhf");
    const TController& Controller = Window.GetController();
    int64_t PaintsBefore = 0;
    int32_t GenerationsBefore = 0;
    RunWindowThrough(Window,
        {{[&] { return Window.Paints() > 0; },
             [&] {
                 PaintsBefore = Window.Paints();
                 GenerationsBefore = Controller.Generations;
             }},
            // More paints than the window's showing could give, each of a generation that ended since.
            {[&] {
                return Window.Paints() >= PaintsBefore + 3 && Controller.Generations > GenerationsBefore
                    && Window.GetBackbuffer() == RenderPicture(Controller, TView::Graph, 400, 400);
            }}});
}

TEST_F(WindowViewTest, FastModePaintsNothingWhileNoGenerationEnds)
{
    Settings.iNumTicks = 100000000;
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "hhf");
    int64_t PaintsBefore = 0;
    RunWindowThrough(Window,
        {{[&] { return Window.Paints() > 0; }, [&] { PaintsBefore = Window.Paints(); }},
            {[&] { return Window.GetController().Ticks >= 300000; },
                [&] { EXPECT_LE(Window.Paints() - PaintsBefore, 1) << "the graph has not changed"; }}});
}

TEST(TrailsTest, ATraceNeitherCrossesTheWrapNorOutlivesItsFrames)
{
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    Settings.iNumSweepers = 1;
    TWorld World(Settings, 1);
    TController& Controller = World.Controller;
    TSVector2D& Position = Controller.Sweepers[0].Position;
    const auto Picture = [&](const TTrails& Trails) {
        QImage Image(400, 400, QImage::Format_RGB32);
        Image.fill(Qt::white);
        QPainter Painter(&Image);
        Trails.Paint(Painter, Controller);
        return Image;
    };
    const auto Inked = [](const QImage& Image, int X, int Y) { return Image.pixel(X, Y) != qRgb(255, 255, 255); };

    TTrails Trails;
    for (const double X : {396.0, 398.0, 2.0, 4.0}) {
        Position = TSVector2D(X, 200);
        Trails.Record(Controller);
    }
    const QImage Wrapped = Picture(Trails);
    EXPECT_TRUE(Inked(Wrapped, 397, 200));
    EXPECT_TRUE(Inked(Wrapped, 3, 200));
    EXPECT_FALSE(Inked(Wrapped, 200, 200)) << "no line across the field";

    Trails.Clear();
    for (size_t Frame = 0; Frame < TTrails::Frames + 20; ++Frame) {
        Position = TSVector2D(10.0 + static_cast<double>(Frame), 100);
        Trails.Record(Controller);
    }
    const QImage Long = Picture(Trails);
    EXPECT_FALSE(Inked(Long, 15, 100)) << "older than the last frames";
    EXPECT_TRUE(Inked(Long, 10 + static_cast<int>(TTrails::Frames), 100));

    Controller.Generations = 1;
    EXPECT_FALSE(Inked(Picture(Trails), 10 + static_cast<int>(TTrails::Frames), 100)) << "a new generation starts at new places";
}

TEST(SettingErrorsTest, NamesTheSettingsAtFaultAndNothingElse)
{
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    TWorld Shipped(Settings, 1);
    const TMinebotsError OutOfBounds("List index out of bounds (3)", TFault::IndexOutOfBounds);
    EXPECT_EQ(WithTheSettingsAtFault(OutOfBounds, Shipped.Controller), "List index out of bounds (3)") << "no setting is at fault";
    EXPECT_FALSE(SettingsAtFault(OutOfBounds, Shipped.Controller));
    EXPECT_EQ(WithTheSettingsAtFault(TMinebotsError("disk full"), Shipped.Controller), "disk full");
    Settings.iNumInputs = 3;
    TWorld Fewer(Settings, 1);
    const TMinebotsError WrongInputs(InvalidInputCountMessage, TFault::InvalidInputCount);
    EXPECT_EQ(WithTheSettingsAtFault(WrongInputs, Fewer.Controller),
        "Invalid number of inputs passed to TNeuralNet.Update!!! (iNumInputs is 3; a sweeper gives 4)");
    // The kind of fault counts, not the words: the same text of another kind names no setting.
    EXPECT_EQ(WithTheSettingsAtFault(TMinebotsError(InvalidInputCountMessage), Fewer.Controller), InvalidInputCountMessage);
    const std::optional<TSettingError> Named = SettingsAtFault(WrongInputs, Fewer.Controller);
    ASSERT_TRUE(Named);
    EXPECT_EQ(std::pair(Named->Key(), Named->Value()), std::pair(std::string("iNumInputs"), std::string("3")));
}
