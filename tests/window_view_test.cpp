// What the window shows besides the picture, and how it shows it: scaling, legend, progress,
// trails, starting again and an honest status; on the offscreen platform.
#include <QScreen>
#include <QTest>

#include <set>

#include "app/trails.h"
#include "core/neural/neural_net.h"
#include "inspector/selection.h"
#include "pictures/qt_picture.h"
#include "window_support.h"

namespace {

// Checks what the window draws around and over the picture, and how starting again, errors and
// fast mode change it. Most tests type keys first, then let RunWindowThrough wait for a frame, a
// generation or a report before they look. Expected pictures are drawn afresh with RenderPicture
// from the window's own world, and overlays are found by comparing grab() with the backbuffer.
// Settings are changed before the world is made from them. The last two tests need no window: they
// try the trails and the naming of faulty settings directly.
class WindowViewTest : public TWindowTest {};

// Counts the pixels that differ, for checks where one stray pixel should not be enough. QRect's
// bottom() and right() are the last row and column inside it, hence the <= in both loops. Area
// must lie within both images.
int DifferentPixels(const QImage& A, const QImage& B, const QRect& Area)
{
    int Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            Count += A.pixel(X, Y) != B.pixel(X, Y);
    return Count;
}

// Presses the right arrow Count times without waiting in between. The window has to be paused
// first, and the callers then wait until the world's frame equals Count, so every press must bring
// its own frame.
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
    // The resize happens inside the running loop, and the next step waits until the backbuffer has
    // taken the new size, since a resize is not painted at once.
    RunWindowThrough(Window,
        {{Always, [&] { Window.resize(1280, 720); }},
            {[&] { return Window.GetBackbuffer().size() == QSize(720, 720); },
                [&] {
                    const minebots::World& World = Window.GetWorld();
                    // The field stays square at the shorter side, 720, and is centred: 1280 - 720
                    // leaves 560, so 280 on each side.
                    EXPECT_EQ(Window.FieldArea(), QRect(280, 0, 720, 720));
                    // Equal to a picture drawn at 720 by 720, which one drawn at 400 and stretched
                    // would not be.
                    EXPECT_EQ(Window.GetBackbuffer(), RenderPicture(World, minebots::View::Field, 720, 720));
                    std::set<QRgb> Colours;
                    for (int Y = 40; Y < 720; ++Y) // below the generation's text
                        for (int X = 0; X < 720; ++X)
                            Colours.insert(Window.GetBackbuffer().pixel(X, Y));
                    // White, black and one green, and nothing else: smoothed lines would add
                    // shades in between.
                    EXPECT_EQ(Colours, (std::set<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 128, 0)}))
                        << "aliased lines: no blend of colours";
                    const QImage Screen = Window.grab().toImage();
                    // The left margin covers x 0 to 279 and the right one 1000 to 1279, so both
                    // points lie outside the field.
                    EXPECT_EQ(Screen.pixel(100, 360), Screen.pixel(1200, 360)) << "the same margin on both sides";
                    EXPECT_NE(Screen.pixel(100, 360), qRgb(255, 255, 255));
                    const QPointF Position(World.PositionsX()[7], World.PositionsY()[7]);
                    // The world is 400 units wide and the field 720 pixels, so a unit is 1.8
                    // pixels: a sweeper at x 100 is clicked at 280 + 180 = 460.
                    QTest::mouseClick(&Window, Qt::LeftButton, {},
                        QPoint(280 + static_cast<int>(Position.x() * 1.8), static_cast<int>(Position.y() * 1.8)));
                    // The expected sweeper is looked up instead of written as 7, since another one
                    // may stand at the same place.
                    EXPECT_EQ(Window.Inspector()->Selected(), NearestSweeper(World, Position.x(), Position.y()));
                }}});
}

TEST_F(WindowViewTest, F11TogglesFullScreen)
{
    TMainWindow Window(NewWorld(), Reporter);
    // No steps are run here, so the test shows and closes the window itself; the state asked for
    // can be read right after the key.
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
    // The legend overlaps the left part of the hint's area, so only the strip right of it is
    // compared: x 270 to 299, y 370 to 399.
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
    // Fast mode reaches twelve generations soon, which gives the graph a curve and a range to put
    // a scale on.
    RunWindowThrough(Window, {{[&] { return Window.GetWorld().Generation() >= 12; }}});
    QTest::keyClick(&Window, Qt::Key_Space);
    const QImage Plain = Window.grab().toImage();
    // The baseline for the counts below: with both areas bare now, whatever differs later comes
    // with the legend.
    EXPECT_TRUE(SameIn(Plain, Window.GetBackbuffer(), Generations) && SameIn(Plain, Window.GetBackbuffer(), Fitness))
        << "without the legend, the graph alone";
    QTest::keyClicks(&Window, "l");
    const QImage Scaled = Window.grab().toImage();
    // More than 20 of the 4000 pixels in this area, so a stray edge does not pass for a scale.
    EXPECT_GT(DifferentPixels(Scaled, Window.GetBackbuffer(), Generations), 20);
    EXPECT_GT(DifferentPixels(Scaled, Window.GetBackbuffer(), Fitness), 20);
}

TEST_F(WindowViewTest, TheStatusCountsTheFramesOfTheRunningGeneration)
{
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClick(&Window, Qt::Key_Space);
    Steps(Window, 3);
    RunWindowThrough(Window,
        {{[&] { return Window.GetWorld().Frame() == 3; },
            [&] {
                const TOverlays Overlays = Window.CurrentOverlays();
                EXPECT_EQ(Overlays.Status, "Paused \u00b7 speed 1\u00d7");
                EXPECT_EQ(Overlays.Progress, "frame 3 / 2000");
                // 2000 is the length of a generation in the shipped settings, so the bar stands at
                // 0.0015.
                EXPECT_DOUBLE_EQ(Overlays.Fraction, 3.0 / 2000);
                EXPECT_EQ(Overlays.Error, "");
            }}});
}

TEST_F(WindowViewTest, AfterAnErrorTheStatusSaysSoWithTheErrorsText)
{
    // Set before the window is made, because its world is built from the settings as they are
    // then. Five inputs against the four a sweeper gives make the network's update fail.
    Set("iNumInputs", 5);
    TMainWindow Window(NewWorld(), Reporter);
    const std::string Message = "Invalid number of inputs passed to TNeuralNet.Update!!! (iNumInputs is 5; a sweeper gives 4)";
    // The condition does not count on a completed frame: RunWindowThrough also asks it after
    // paints and between waits for events.
    RunWindowThrough(Window,
        {{[&] { return !Reporter.Messages.empty(); },
            [&] {
                EXPECT_EQ(Window.StoppedBy(), Message);
                const TOverlays Overlays = Window.CurrentOverlays();
                EXPECT_EQ(Overlays.Status, "Stopped by an error");
                EXPECT_EQ(Overlays.Error, Message);
            }}});
    // Exactly one report: a loop that went on after the error would report it again and again.
    EXPECT_EQ(Reporter.Messages, std::vector<std::string>{Message});
}

TEST_F(WindowViewTest, RStartsAgainWithANewSeedAndShiftRWithTheSameOne)
{
    TMainWindow Window(NewWorld(), Reporter);
    // Replaces the source of new seeds, so that the result of R is known; 77 differs from the seed
    // 1 the window starts with.
    Window.NewSeed = [] { return 77; };
    RunWindowThrough(Window,
        {{[&] { return Window.GetWorld().Frame() >= 3; },
             [&] {
                 // Paused before starting again, so the new world stays at frame 0 until it is
                 // stepped.
                 QTest::keyClick(&Window, Qt::Key_Space);
                 QTest::keyClick(&Window, Qt::Key_R);
                 EXPECT_EQ(Window.GetWorld().Seed(), 77u);
                 EXPECT_EQ(Window.GetWorld().Frame(), 0);
                 EXPECT_EQ(Window.CurrentOverlays().Notice, "started again, new seed 77");
                 Steps(Window, 2);
             }},
            {[&] { return Window.GetWorld().Frame() == 2; },
                [&] {
                    // Two frames have run by now, so frame 0 below shows that the world was really
                    // made anew and not left as it was.
                    QTest::keyClick(&Window, Qt::Key_R, Qt::ShiftModifier);
                    EXPECT_EQ(Window.GetWorld().Seed(), 77u);
                    EXPECT_EQ(Window.GetWorld().Frame(), 0);
                    EXPECT_EQ(Window.CurrentOverlays().Notice, "started again, same seed 77");
                    Steps(Window, 5);
                }},
            {[&] { return Window.GetWorld().Frame() == 5; },
                [&] {
                    // The reference runs the same seed for five frames without a window. Positions
                    // are compared without tolerance: equal seeds and equal steps must give equal
                    // numbers.
                    minebots::World Fresh = NewWorld(77);
                    Fresh.Step(5);
                    for (size_t i = 0; i < Fresh.SweeperCount(); ++i) {
                        EXPECT_EQ(Window.GetWorld().PositionsX()[i], Fresh.PositionsX()[i]) << i;
                        EXPECT_EQ(Window.GetWorld().PositionsY()[i], Fresh.PositionsY()[i]) << i;
                    }
                }}});
}

// A window that watches a champion watches it again in the world started anew, without breeding.
TEST_F(WindowViewTest, StartingAgainWatchesTheSameNetwork)
{
    // Short generations, so that the two waited for below take only 40 frames.
    Set("iNumTicks", 20);
    const minebots::Network Champion = NewWorld().SweeperNetwork(3);
    const std::vector<double> Weights(Champion.Weights().begin(), Champion.Weights().end());
    TMainWindow Window(minebots::World::Watching(Champion, Settings, 1), Reporter);
    Window.NewSeed = [] { return 77; };
    // The r starts again with seed 77, and the f switches to fast mode to get through the
    // generations.
    RunWindowThrough(Window,
        {{Always, [&] { QTest::keyClicks(&Window, "rf"); }}, {[&] { return Window.GetWorld().Generation() >= 2; }}});
    const minebots::World& World = Window.GetWorld();
    // Without this the weights would prove little: they would also match if the window had never
    // started again.
    ASSERT_EQ(World.Seed(), 77u);
    // After two generations all sweepers still carry the champion's weights; breeding would have
    // changed some of them.
    for (size_t i = 0; i < World.SweeperCount(); ++i)
        EXPECT_EQ(World.Weights(i), Weights) << "sweeper " << i << ", generations on";
}

TEST_F(WindowViewTest, StartingAgainAfterAnErrorRunsAgain)
{
    Set("iNumInputs", 5);
    TMainWindow Window(NewWorld(), Reporter);
    RunWindowThrough(Window,
        {{[&] { return Reporter.Messages.size() == 1; },
             [&] {
                 // The checks after this key run before the loop gets another turn, so they see
                 // the cleared error and not yet the second one.
                 QTest::keyClick(&Window, Qt::Key_R, Qt::ShiftModifier);
                 EXPECT_EQ(Window.StoppedBy(), "");
                 EXPECT_EQ(Window.CurrentOverlays().Status, "Running \u00b7 speed 1\u00d7");
             }},
            {[&] { return Reporter.Messages.size() == 2; }, [] {}}});
    // The second report could come only from a loop that ran again after the restart.
    EXPECT_NE(Window.StoppedBy(), "") << "the same settings meet the same error";
}

TEST_F(WindowViewTest, TTracesTheLastFramesOfEverySweeper)
{
    TMainWindow Window(NewWorld(), Reporter);
    // The space pauses, so that the world moves only by the 40 steps below; the t turns the trails
    // on.
    QTest::keyClicks(&Window, " t");
    EXPECT_TRUE(Window.TrailsShown());
    Steps(Window, 40);
    // Rows 60 to 359 leave out the status at the top and the start-up hint at 370, so only trails
    // can make a difference here.
    const QRect BelowTheStatus(0, 60, 400, 300);
    RunWindowThrough(Window,
        {{[&] { return Window.GetWorld().Frame() == 40; },
            [&] {
                EXPECT_GT(DifferentPixels(Window.grab().toImage(), Window.GetBackbuffer(), BelowTheStatus), 300);
                // The same world without trails must match the backbuffer exactly, which shows
                // that the traces are laid over the picture and not drawn into it.
                QTest::keyClicks(&Window, "T");
                EXPECT_TRUE(SameIn(Window.grab().toImage(), Window.GetBackbuffer(), BelowTheStatus));
            }}});
}

TEST_F(WindowViewTest, FastModePaintsNoMoreOftenThanTheScreenShows)
{
    Set("iNumTicks", 20);
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "f");
    QElapsedTimer Running;
    int64_t PaintsBefore = 0;
    RunWindowThrough(Window,
        {{Always,
             [&] {
                 // Counting starts inside the loop, so the paints that first showed the window are
                 // not held against the limit.
                 Running.start();
                 PaintsBefore = Window.Paints();
             }},
            {[&] { return Window.GetWorld().Generation() >= 1000; },
                [&] {
                    // A screen may give no refresh rate; 60 then stands in, which also keeps the
                    // limit from shrinking to the bare 3.
                    const double Rate = Window.screen()->refreshRate() > 0 ? Window.screen()->refreshRate() : 60;
                    // At 60 Hz, half a second allows 500 * 60 / 1000 = 30 paints, and 3 more as
                    // slack.
                    EXPECT_LE(Window.Paints() - PaintsBefore, Running.elapsed() * Rate / 1000 + 3);
                    // Paused, it shows the last generation.
                    QTest::keyClick(&Window, Qt::Key_Space);
                }},
            {[&] {
                 // The world stands still now, so this comes true only if the pause brings the
                 // graph up to the last generation, even when its paint had been held back.
                 return Window.Paints() > 0
                     && Window.GetBackbuffer() == RenderPicture(Window.GetWorld(), minebots::View::Graph, 400, 400);
             },
                [] {}}});
}

// With the start-up hint gone before it fades, only the run loop paints in fast mode: in a slice in
// which a generation ends it paints the graph of the new one, in a slice in which none ends nothing.
TEST_F(WindowViewTest, FastModeRepaintsInTheSliceInWhichAGenerationEnds)
{
    Set("iNumTicks", 20);
    TMainWindow Window(NewWorld(), Reporter);
    // The first h opens the help, which ends the hint, and the second closes it again; the f then
    // starts fast mode.
    QTest::keyClicks(&Window, "hhf");
    const minebots::World& World = Window.GetWorld();
    int64_t PaintsBefore = 0;
    int32_t GenerationsBefore = 0;
    RunWindowThrough(Window,
        {{[&] { return Window.Paints() > 0; },
             [&] {
                 PaintsBefore = Window.Paints();
                 GenerationsBefore = World.Generation();
             }},
            // More paints than the window's showing could give, each of a generation that ended since.
            {[&] {
                // Holds only when the picture on show is the graph of the world as it is at this
                // moment. There is no expectation to check afterwards: if this never comes true,
                // the deadline in RunWindowThrough fails the test.
                return Window.Paints() >= PaintsBefore + 3 && World.Generation() > GenerationsBefore
                    && Window.GetBackbuffer() == RenderPicture(World, minebots::View::Graph, 400, 400);
            }}});
}

TEST_F(WindowViewTest, FastModePaintsNothingWhileNoGenerationEnds)
{
    // The value is given as text, past the fixture's Set, which takes a double. The 300000 frames
    // run below are a small part of such a generation, so none ends.
    Settings = Settings.With("iNumTicks", "100000000");
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "hhf");
    int64_t PaintsBefore = 0;
    RunWindowThrough(Window,
        {{[&] { return Window.Paints() > 0; }, [&] { PaintsBefore = Window.Paints(); }},
            {[&] { return Window.GetWorld().Frame() >= 300000; },
                [&] { EXPECT_LE(Window.Paints() - PaintsBefore, 1) << "the graph has not changed"; }}});
}

TEST(TrailsTest, ATraceNeitherCrossesTheWrapNorOutlivesItsFrames)
{
    const QSize Field(400, 400);
    // Paints the trails alone on white, so that every other colour in the image is theirs.
    const auto Picture = [&](const TTrails& Trails, int32_t Generation) {
        QImage Image(Field, QImage::Format_RGB32);
        Image.fill(Qt::white);
        QPainter Painter(&Image);
        Trails.Paint(Painter, Generation, Field, 0);
        return Image;
    };
    const auto Inked = [](const QImage& Image, int X, int Y) { return Image.pixel(X, Y) != qRgb(255, 255, 255); };

    TTrails Trails;
    // Steps of 2 that leave on the right and come back on the left: 398 to 2 is the wrap. The
    // pieces 396 to 398 and 2 to 4 must be drawn, and 200 would be inked only by a line joining
    // them.
    for (const double X : {396.0, 398.0, 2.0, 4.0})
        Trails.Record(0, {QPointF(X, 200)});
    const QImage Wrapped = Picture(Trails, 0);
    EXPECT_TRUE(Inked(Wrapped, 397, 200));
    EXPECT_TRUE(Inked(Wrapped, 3, 200));
    EXPECT_FALSE(Inked(Wrapped, 200, 200)) << "no line across the field";

    // Emptied, so that the first trace does not show up in the pictures below.
    Trails.Clear();
    // Frame n is at x 10 + n. With 20 frames more than are kept, those before frame 20 are
    // dropped, so the trace starts at about x 30: x 15, from frame 5, must be blank, while 10 +
    // TTrails::Frames is still covered.
    for (size_t Frame = 0; Frame < TTrails::Frames + 20; ++Frame)
        Trails.Record(0, {QPointF(10.0 + static_cast<double>(Frame), 100)});
    const QImage Long = Picture(Trails, 0);
    EXPECT_FALSE(Inked(Long, 15, 100)) << "older than the last frames";
    EXPECT_TRUE(Inked(Long, 10 + static_cast<int>(TTrails::Frames), 100));

    // The points were recorded for generation 0 and are painted for generation 1, without a Clear
    // in between.
    EXPECT_FALSE(Inked(Picture(Trails, 1), 10 + static_cast<int>(TTrails::Frames), 100))
        << "a new generation starts at new places";
}

TEST(SettingErrorsTest, NamesTheSettingsAtFaultAndNothingElse)
{
    const minebots::World Shipped(minebots::Settings(), 1);
    // A world names a setting only for a kind of fault that its settings explain; for others the
    // result is empty.
    EXPECT_FALSE(Shipped.SettingsAtFault(minebots::Error("List index out of bounds (3)", minebots::Fault::IndexOutOfBounds)))
        << "no setting is at fault";
    EXPECT_FALSE(Shipped.SettingsAtFault(minebots::Error("disk full")));
    const minebots::World Fewer(minebots::Settings().With("iNumInputs", 3), 1);
    const minebots::Error WrongInputs(InvalidInputCountMessage, minebots::Fault::InvalidInputCount);
    const std::optional<minebots::SettingsError> Named = Fewer.SettingsAtFault(WrongInputs);
    // An ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(Named);
    // The error's own text comes first, then the setting with its value and the number it should
    // agree with.
    EXPECT_STREQ(Named->what(), "Invalid number of inputs passed to TNeuralNet.Update!!! (iNumInputs is 3; a sweeper gives 4)");
    // The value comes back as text, although the setting was given as the number 3.
    EXPECT_EQ(std::pair(Named->Key(), Named->Value()), std::pair(std::string("iNumInputs"), std::string("3")));
    // The kind of fault counts, not the words: the same text of another kind names no setting.
    EXPECT_FALSE(Fewer.SettingsAtFault(minebots::Error(InvalidInputCountMessage)));
}
