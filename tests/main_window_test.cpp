/*
 * Builds a real main window over a small seeded world and checks its size, keys, pixels, loop and
 * error reporting from outside. The tests send key presses with QTest, let the window run through
 * the RunWindow helpers, then compare counters or pictures with what the controller holds. Changes
 * to Settings have to come before NewWorld, which passes them to the world. Errors the window
 * reports collect in Reporter, so an empty message list is part of what a good run means.
 */
#include "app/main_window.h"

#include <QTest>

#include "pictures/picture.h"
#include "support.h"
#include "window_steps.h"
#include "window_support.h"

namespace {

class MainWindowTest : public TSeededTest {
protected:
    std::unique_ptr<TWorld> NewWorld() const { return std::make_unique<TWorld>(Settings, 1); }

    // A fixture member, so it outlives the windows, which are locals of the test bodies and hold
    // on to it while they run.
    TCapturingReporter Reporter;
};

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
    EXPECT_TRUE(Window.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(MainWindowTest, BothFAndfToggleFastMode)
{
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "F");
    EXPECT_TRUE(Window.FastMode());
    QTest::keyClicks(&Window, "f");
    EXPECT_FALSE(Window.FastMode());
    // Other keys, the space bar among them, leave the mode alone. The three presses after this are
    // an odd number of toggles, so they end with fast mode on.
    QTest::keyClicks(&Window, "gx ");
    EXPECT_FALSE(Window.FastMode());
    QTest::keyClicks(&Window, "fff");
    EXPECT_TRUE(Window.FastMode());
}

TEST_F(MainWindowTest, PaintsWhiteWithGreenMineOutlines)
{
    Settings.iNumSweepers = 1;
    TMainWindow Window(NewWorld(), Reporter);
    const QImage Picture = Window.grab().toImage();
    const TController& Controller = Window.GetController();
    int WhitePixels = 0;
    for (int Y = 0; Y < 400; ++Y)
        for (int X = 0; X < 400; ++X)
            WhitePixels += Picture.pixelColor(X, Y) == Qt::white;
    // More than 144,000 of the 160,000 pixels must be white, which leaves room for text, outlines
    // and the one sweeper.
    EXPECT_GT(WhitePixels, 400 * 400 * 9 / 10);
    int Checked = 0;
    for (int32_t i = 0; i < Controller.MineCount; ++i) {
        const TSVector2D& Mine = Controller.Mines.GetItem(i);
        TSVector2D FromSweeper = Mine;
        FromSweeper.Subtract(Controller.Sweepers[0].Position);
        if (Mine.Y < 20 || (Mine.Y < 45 && Mine.X > 250) || Mine.X < 2 || Mine.Y > 398 || Mine.X > 398
            || FromSweeper.Length() < 15)
            continue; // under the text or the status, on an edge, or under the sweeper
        ++Checked;
        // The outline's top left corner lies 2 units up and left of the mine, rounded to a pixel.
        // A mine at (100.3, 50.6) gives the corner (98, 49), which must be green, and the centre
        // (100, 51), which must be white.
        const QPoint Corner(static_cast<int>(std::nearbyint(Mine.X - 2)), static_cast<int>(std::nearbyint(Mine.Y - 2)));
        EXPECT_EQ(Picture.pixelColor(Corner), QColor(0, 128, 0)) << "mine " << i;
        EXPECT_EQ(Picture.pixelColor(Corner + QPoint(2, 2)), Qt::white) << "mine " << i << " is an outline";
    }
    // Without this the test would pass if the filter above skipped the mines altogether.
    EXPECT_GT(Checked, 20);
    EXPECT_TRUE(Reporter.Messages.empty());
}

TEST_F(MainWindowTest, TheScreenShowsTheLastFrameInEitherMode)
{
    Settings.iNumTicks = 20;
    for (bool Fast : {false, true}) {
        TMainWindow Window(NewWorld(), Reporter);
        if (Fast)
            QTest::keyClicks(&Window, "f");
        // Reads the mode and the controller anew at each call, so the backbuffer is compared with
        // a picture of the state at that moment.
        const auto Shown = [&] {
            const TController& Controller = Window.GetController();
            return Window.GetBackbuffer() == RenderPicture(Controller, Fast ? TView::Graph : TView::Field, 400, 400);
        };
        // Fast mode shows the last generation at the screen's next picture: once paused, at once.
        RunWindowThrough(Window,
            {{[&] { return Window.GetController().Generations * 21 + Window.GetController().Ticks > (Fast ? 100 : 5); },
                 [&] { QTest::keyClick(&Window, Qt::Key_Space); }},
                {Shown, [] {}}});
    }
    EXPECT_TRUE(Reporter.Messages.empty());
}

TEST_F(MainWindowTest, ClosingEndsTheLoop)
{
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "f");
    RunWindowFor(Window, 200);
    const TController& Controller = Window.GetController();
    // Copies, because Controller refers to the live object and would show later changes on both
    // sides of the comparison.
    const int32_t Ticks = Controller.Ticks;
    const int32_t Generations = Controller.Generations;
    EXPECT_GT(Ticks + Generations, 0);
    // qWait keeps handling events, so a timer still running after the close would move the
    // counters here.
    QTest::qWait(100);
    EXPECT_EQ(Controller.Ticks, Ticks);
    EXPECT_EQ(Controller.Generations, Generations);
}

TEST_F(MainWindowTest, AFirstFrameErrorIsShownOnceAndTheWindowGoesOn)
{
    // One input more than a sweeper gives, so the first frame's update fails and no tick is
    // counted.
    Settings.iNumInputs = 5;
    TMainWindow Window(NewWorld(), Reporter);
    RunWindowFor(Window, 300);
    EXPECT_EQ(Reporter.Messages,
        std::vector<std::string>{"Invalid number of inputs passed to TNeuralNet.Update!!! (iNumInputs is 5; a sweeper gives 4)"});
    EXPECT_EQ(Window.GetController().Ticks, 0);
    QTest::keyClicks(&Window, "f");
    Window.grab();
    EXPECT_EQ(Window.GetBackbuffer(), RenderPicture(Window.GetController(), TView::Graph, 400, 400))
        << "the window still paints, now the graph";
    // Switching the mode and painting again must not report the error a second time.
    EXPECT_EQ(Reporter.Messages.size(), 1u);
}
