// The keys of the window and its run loop, on the offscreen platform.
#include <QPaintEvent>
#include <QTest>

#include <filesystem>

#include "pictures/qt_picture.h"
#include "process.h"
#include "run_control/run_control.h"
#include "window_support.h"

namespace {

// Sends key presses to a window on a fresh world and checks what the run loop then does to the
// world, the screen and the recorded file. Key clicks are handled at once, so a test may set up
// its window before the loop runs. What depends on frames goes through RunWindowThrough, whose
// steps wait for conditions. The backbuffer holds the bare picture and grab() the whole window, so
// comparing the two shows where something is drawn over the picture.
class WindowControlsTest : public TWindowTest {};

// Notes the world's frame count at every paint of the window.
class TPaintWatcher : public QObject {
public:
    // Qt drops the filter when the watcher is destroyed, but FWindow is a plain reference: declare
    // the watcher after its window.
    explicit TPaintWatcher(TMainWindow& Window) : FWindow(Window) { Window.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* Event) override
    {
        // A filter is called before the window handles the event, so the number noted is that of
        // the frame about to be shown.
        if (Event->type() == QEvent::Paint)
            Ticks.push_back(FWindow.GetWorld().Frame());
        // False hands the event on; true would keep the window from painting.
        return false;
    }

    std::vector<int32_t> Ticks;

private:
    TMainWindow& FWindow;
};

}

TEST_F(WindowControlsTest, NormalModeWaitsForTheNextFrameInsteadOfPolling)
{
    const auto Started = std::chrono::steady_clock::now();
    TMainWindow Window(NewWorld(), Reporter);
    RunWindowUntil(Window, [&] { return Window.GetWorld().Frame() >= 15; });
    const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - Started;
    const int32_t Frames = Window.GetWorld().Frame();
    // Fifteen frames need at least 0.25 seconds. The clock started before the window was built,
    // which can only loosen this limit.
    EXPECT_LE(Frames, Elapsed.count() * 60) << "never faster than 60 frames per second";
    EXPECT_LE(Window.LoopPasses(), 5 * Frames) << "a few passes per frame, not thousands";
}

TEST_F(WindowControlsTest, SpacePausesAndResumes)
{
    TMainWindow Window(NewWorld(), Reporter);
    const minebots::World& World = Window.GetWorld();
    int32_t TicksWhenPaused = -1;
    int64_t PassesWhenPaused = 0;
    RunWindowThrough(Window,
        {{.Condition = [&] { return World.Frame() >= 3; },
             .Action =
                 [&] {
                     // The click is handled before it returns, so both counts below are taken with
                     // the pause already in force.
                     QTest::keyClick(&Window, Qt::Key_Space);
                     TicksWhenPaused = World.Frame();
                     PassesWhenPaused = Window.LoopPasses();
                 }},
            {.Action =
                    [&] {
                        // Runs after the 300 ms of Quiet, in which an unpaused loop at 60 frames
                        // per second would make about 18 frames.
                        EXPECT_EQ(World.Frame(), TicksWhenPaused) << "no Update while paused";
                        EXPECT_LE(Window.LoopPasses() - PassesWhenPaused, 20) << "a paused loop sleeps";
                        QTest::keyClick(&Window, Qt::Key_Space);
                    },
                .Quiet = std::chrono::milliseconds(300)},
            {.Condition = [&] { return World.Frame() > TicksWhenPaused; }}});
    EXPECT_FALSE(Window.GetRunControl().Paused());
}

TEST_F(WindowControlsTest, TheRightArrowRunsExactlyOneFrameWhilePaused)
{
    TMainWindow Window(NewWorld(), Reporter);
    const minebots::World& World = Window.GetWorld();
    QTest::keyClick(&Window, Qt::Key_Space);
    std::vector<TWindowStep> Steps;
    // Each press waits for the frame of the press before it: the first at frame 0, the second at
    // frame 1, the third at frame 2. Press is captured by value, since the conditions are asked
    // after this loop has ended.
    for (int32_t Press = 0; Press < 3; ++Press)
        Steps.push_back({.Condition = [&World, Press] { return World.Frame() >= Press; },
            .Action = [&Window] { QTest::keyClick(&Window, Qt::Key_Right); }});
    Steps.push_back({.Condition = [&] { return World.Frame() >= 3; }});
    // Time for a fourth frame that must not come.
    Steps.push_back({.Quiet = std::chrono::milliseconds(100)});
    RunWindowThrough(Window, Steps);
    EXPECT_EQ(World.Frame(), 3);
    EXPECT_EQ(Window.GetBackbuffer(), RenderPicture(World, minebots::View::Field, 400, 400)) << "each step is shown";
}

TEST_F(WindowControlsTest, SpeedKRunsKFramesPerShownFrame)
{
    // Each plus doubles the speed and each minus halves it, up to 64: nine pluses would give 512
    // but stop at 64, and four pluses and a minus give 16, then 8.
    for (const auto& [Keys, Speed] : {std::pair{"", 1}, {"++", 4}, {"+++", 8}, {"+++++++++", 64}, {"++++-", 8}}) {
        TMainWindow Window(NewWorld(), Reporter);
        QTest::keyClicks(&Window, Keys);
        ASSERT_EQ(Window.GetRunControl().Speed(), Speed) << Keys;
        // Installed after the keys, so every difference between paints is measured at the final
        // speed.
        const TPaintWatcher Watcher(Window);
        // Four paints give three differences to check; at speed 64 the world must also reach frame
        // 192.
        RunWindowUntil(Window, [&] { return Watcher.Ticks.size() > 3 && Window.GetWorld().Frame() >= 3 * Speed; });
        for (size_t i = 1; i < Watcher.Ticks.size(); ++i) {
            const int32_t Frames = Watcher.Ticks[i] - Watcher.Ticks[i - 1];
            // A repaint without a frame shows the same frame.
            EXPECT_THAT(Frames, ::testing::AnyOf(0, Speed)) << Keys << " at paint " << i;
        }
        // The loop may not stop inside a batch: at speed 8 it can end on frame 24 or 32, but not
        // on 27.
        EXPECT_EQ(Window.GetWorld().Frame() % Speed, 0) << Keys;
    }
}

TEST_F(WindowControlsTest, HOrF1TogglesTheHelpOverThePicture)
{
    TMainWindow Window(NewWorld(), Reporter);
    const QImage Plain = Window.grab().toImage();
    const QRect HelpArea(40, 80, 320, 140);
    EXPECT_TRUE(SameIn(Plain, Window.GetBackbuffer(), HelpArea));
    QTest::keyClicks(&Window, "h");
    EXPECT_TRUE(Window.HelpShown());
    EXPECT_FALSE(SameIn(Window.grab().toImage(), Window.GetBackbuffer(), HelpArea));
    QTest::keyClick(&Window, Qt::Key_F1);
    EXPECT_FALSE(Window.HelpShown());
    QTest::keyClicks(&Window, "H");
    EXPECT_TRUE(Window.HelpShown());
}

TEST_F(WindowControlsTest, TheHintShowsAtStartUntilTheHelpIsOpened)
{
    TMainWindow Window(NewWorld(), Reporter);
    const QRect HintArea(100, 370, 200, 30);
    EXPECT_FALSE(SameIn(Window.grab().toImage(), Window.GetBackbuffer(), HintArea));
    // Opened and closed again, so that the help itself cannot cover the area compared next.
    QTest::keyClick(&Window, Qt::Key_F1);
    QTest::keyClick(&Window, Qt::Key_F1);
    EXPECT_TRUE(SameIn(Window.grab().toImage(), Window.GetBackbuffer(), HintArea));
}

TEST_F(WindowControlsTest, TheStatusCoversNoneOfThePicturesTexts)
{
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "f ");
    const QImage Screen = Window.grab().toImage();
    const QRect Texts(0, 0, 240, 60); // generation, best and average fitness
    EXPECT_TRUE(SameIn(Screen, Window.GetBackbuffer(), Texts));
    EXPECT_FALSE(SameIn(Screen, Window.GetBackbuffer(), QRect(240, 0, 160, 20))) << "the status is in the top right";
}

TEST_F(WindowControlsTest, VRecordsEveryFrameUntilVAgainIntoTheWorkingFolder)
{
    // Declared before the window, so the folder is removed only after the window is gone.
    const TTemporaryDirectory Folder;
    const std::filesystem::path Before = std::filesystem::current_path();
    std::filesystem::current_path(Folder.Path());
    TMainWindow Window(NewWorld(), Reporter);
    const minebots::World& World = Window.GetWorld();
    // Paused before the recording starts, so that it begins at frame 0 and grows only by the
    // presses below.
    QTest::keyClick(&Window, Qt::Key_Space);
    QTest::keyClick(&Window, Qt::Key_V);
    EXPECT_EQ(Window.RecordingName(), "minebots-1-0.gif");
    EXPECT_THAT(Window.CurrentOverlays().Notice, ::testing::HasSubstr("recording minebots-1-0.gif"));
    std::vector<TWindowStep> Steps;
    // Five presses after the starting picture make frames 0 to 5, the six that the notice counts.
    for (int32_t Press = 0; Press < 5; ++Press)
        Steps.push_back({.Condition = [&World, Press] { return World.Frame() >= Press; },
            .Action = [&Window] { QTest::keyClick(&Window, Qt::Key_Right); }});
    Steps.push_back(
        {.Condition = [&] { return World.Frame() >= 5; }, .Action = [&Window] { QTest::keyClick(&Window, Qt::Key_V); }});
    RunWindowThrough(Window, Steps);
    // The working folder belongs to the whole process: it goes back before Folder is removed and
    // before another test runs.
    std::filesystem::current_path(Before);
    EXPECT_EQ(Window.RecordingName(), "");
    EXPECT_THAT(Window.CurrentOverlays().Notice, ::testing::HasSubstr("recorded 6 frames in minebots-1-0.gif"));
    // The frames of a generation's start, as minebots-headless --record writes them.
    Set("iNumTicks", 5);
    // A new world of the same seed, its generation cut to 5 frames, records without a window; the
    // two files must agree byte for byte.
    EXPECT_EQ(ReadFile(Folder.Path() / "minebots-1-0.gif"), NewWorld().RecordGif({.Generations = {0}}));
}
