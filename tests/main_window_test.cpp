/*
 * Drives TMainWindow through real key clicks, widget grabs and its running loop, and checks what a
 * user would see. Each test builds its own window from NewWorld() and hands it the fixture's
 * Reporter, so errors land in Reporter.Messages instead of stopping the test. Settings changed
 * with Set come before the window is built. Picture checks either sample pixels or compare the
 * backbuffer with a separate RenderPicture of the same world.
 */
#include "app/main_window.h"

#include <QTest>

#include <cmath>

#include "pictures/qt_picture.h"
#include "window_support.h"

namespace {

class MainWindowTest : public TWindowTest {};

}

TEST_F(MainWindowTest, HasTheCaptionAndOpensWithAClientAreaOfTheWholeField)
{
    TMainWindow Window(NewWorld(), Reporter);
    EXPECT_EQ(Window.windowTitle(), "Minebots v 1.0");
    EXPECT_EQ(Window.size(), QSize(400, 400));
    EXPECT_EQ(Window.pos(), QPoint(192, 107));
    EXPECT_LT(Window.minimumSize().width(), 400) << "resizable";
    EXPECT_GT(Window.maximumSize().width(), 400);
    EXPECT_EQ(Window.FieldArea(), QRect(0, 0, 400, 400));
    EXPECT_EQ(Window.GetBackbuffer().size(), QSize(400, 400));
    // With this attribute Qt does not erase the widget before a paint event, so the window's own
    // painting has to cover every pixel.
    EXPECT_TRUE(Window.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(MainWindowTest, BothFAndfToggleFastMode)
{
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "F");
    EXPECT_TRUE(Window.FastMode());
    QTest::keyClicks(&Window, "f");
    EXPECT_FALSE(Window.FastMode());
    QTest::keyClicks(&Window, "gx ");
    EXPECT_FALSE(Window.FastMode());
    // An odd number of presses from off ends on: on, off, on.
    QTest::keyClicks(&Window, "fff");
    EXPECT_TRUE(Window.FastMode());
}

TEST_F(MainWindowTest, PaintsWhiteWithGreenMineOutlines)
{
    // With a single sweeper, the distance test below needs only position 0.
    Set("iNumSweepers", 1);
    TMainWindow Window(NewWorld(), Reporter);
    // grab() renders the widget into a pixmap without the window having to be shown.
    const QImage Picture = Window.grab().toImage();
    const minebots::World& World = Window.GetWorld();
    int WhitePixels = 0;
    for (int Y = 0; Y < 400; ++Y)
        for (int X = 0; X < 400; ++X)
            WhitePixels += Picture.pixelColor(X, Y) == Qt::white;
    EXPECT_GT(WhitePixels, 400 * 400 * 9 / 10);
    int Checked = 0;
    for (size_t i = 0; i < World.MineCount(); ++i) {
        const QPointF Mine(World.MinesX()[i], World.MinesY()[i]);
        const QPointF FromSweeper = Mine - QPointF(World.PositionsX()[0], World.PositionsY()[0]);
        if (Mine.y() < 20 || (Mine.y() < 45 && Mine.x() > 250) || Mine.x() < 2 || Mine.y() > 398 || Mine.x() > 398
            || std::sqrt(QPointF::dotProduct(FromSweeper, FromSweeper)) < 15)
            continue; // under the text or the status, on an edge, or under the sweeper
        ++Checked;
        // The outline's corner lies 2 units up and left of the mine: x = 10.7 gives 8.7, rounded
        // to pixel 9, and the inside is sampled at 11.
        const QPoint Corner(static_cast<int>(std::nearbyint(Mine.x() - 2)), static_cast<int>(std::nearbyint(Mine.y() - 2)));
        EXPECT_EQ(Picture.pixelColor(Corner), QColor(0, 128, 0)) << "mine " << i;
        EXPECT_EQ(Picture.pixelColor(Corner + QPoint(2, 2)), Qt::white) << "mine " << i << " is an outline";
    }
    // Without this, a run in which the loop skipped every mine would pass unnoticed.
    EXPECT_GT(Checked, 20);
    EXPECT_TRUE(Reporter.Messages.empty());
}

TEST_F(MainWindowTest, TheScreenShowsTheLastFrameInEitherMode)
{
    // The progress count below weighs a generation as 21: generation 4 at frame 17 gives 101, just
    // past fast mode's 100.
    Set("iNumTicks", 20);
    for (bool Fast : {false, true}) {
        TMainWindow Window(NewWorld(), Reporter);
        if (Fast)
            QTest::keyClicks(&Window, "f");
        // Compares against the world as it is now, so it can hold steadily only once the world has
        // stopped advancing.
        const auto Shown = [&] {
            return Window.GetBackbuffer()
                == RenderPicture(Window.GetWorld(), Fast ? minebots::View::Graph : minebots::View::Field, 400, 400);
        };
        // Fast mode shows the last generation at the screen's next picture: once paused, at once.
        RunWindowThrough(Window,
            {{[&] { return Window.GetWorld().Generation() * 21 + Window.GetWorld().Frame() > (Fast ? 100 : 5); },
                 [&] { QTest::keyClick(&Window, Qt::Key_Space); }},
                {Shown, [] {}}});
    }
    EXPECT_TRUE(Reporter.Messages.empty());
}

TEST_F(MainWindowTest, ClosingEndsTheLoop)
{
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "f");
    const minebots::World& World = Window.GetWorld();
    RunWindowUntil(Window, [&] { return World.Frame() + World.Generation() > 0; });
    // World is a reference to the live object, so the counts are copied before the wait.
    const int32_t Ticks = World.Frame();
    const int32_t Generations = World.Generation();
    EXPECT_GT(Ticks + Generations, 0);
    // qWait keeps processing events, which gives a loop that was still running the chance to
    // advance the counts.
    QTest::qWait(100);
    EXPECT_EQ(World.Frame(), Ticks);
    EXPECT_EQ(World.Generation(), Generations);
}

TEST_F(MainWindowTest, AFirstFrameErrorIsShownOnceAndTheWindowGoesOn)
{
    Set("iNumInputs", 5);
    TMainWindow Window(NewWorld(), Reporter);
    RunWindowThrough(Window, {{.Condition = [&] { return !Reporter.Messages.empty(); }}, {.Quiet = std::chrono::milliseconds(100)}});
    // Comparing the whole vector also fails if the message was reported twice.
    EXPECT_EQ(Reporter.Messages,
        std::vector<std::string>{"Invalid number of inputs passed to TNeuralNet.Update!!! (iNumInputs is 5; a sweeper gives 4)"});
    EXPECT_EQ(Window.GetWorld().Frame(), 0);
    QTest::keyClicks(&Window, "f");
    Window.grab();
    EXPECT_EQ(Window.GetBackbuffer(), RenderPicture(Window.GetWorld(), minebots::View::Graph, 400, 400))
        << "the window still paints, now the graph";
    EXPECT_EQ(Reporter.Messages.size(), 1u);
}
