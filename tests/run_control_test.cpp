// What the keys ask of a run loop, shared by the window and the page, without either.
#include <gtest/gtest.h>

#include <vector>

#include "run_control/run_control.h"

TEST(RunControlTest, SpeedDoublesAndHalvesWithinOneAndSixtyFour)
{
    TRunControl Control;
    std::vector<int> Speeds;
    // The speed is read before each Faster: the seventh reading is 2^6 = 64 and the eighth shows
    // that a further call changes nothing.
    for (int i = 0; i < 8; ++i, Control.Faster())
        Speeds.push_back(Control.Speed());
    EXPECT_EQ(Speeds, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 64}));
    // Six halvings lead from 64 back to 1; the other two must leave it there.
    for (int i = 0; i < 8; ++i)
        Control.Slower();
    EXPECT_EQ(Control.Speed(), 1);
}

TEST(RunControlTest, FramesForEachPass)
{
    TRunControl Control;
    Control.Faster();
    Control.Faster();
    EXPECT_EQ(Control.FramesThisPass(true, false), 4);
    EXPECT_EQ(Control.FramesThisPass(false, false), 0);
    EXPECT_EQ(Control.FramesThisPass(false, true), 1) << "fast mode keeps its one frame per pass";
    // This step must not be kept for later either: after the pause below, the next pass still
    // gives 0 frames.
    Control.Step();
    EXPECT_EQ(Control.FramesThisPass(false, false), 0) << "a running loop ignores steps";
    Control.TogglePause();
    EXPECT_EQ(Control.FramesThisPass(true, true), 0);
    Control.Step();
    Control.Step();
    // Two steps give two frames even at speed 4, and one pass uses both up.
    EXPECT_EQ(Control.FramesThisPass(true, false), 2);
    EXPECT_EQ(Control.FramesThisPass(true, false), 0);
}

TEST(RunControlTest, StepsAskedForWhilePausedEndWithThePause)
{
    TRunControl Control;
    Control.TogglePause();
    Control.Step();
    Control.Step();
    Control.TogglePause();
    Control.TogglePause();
    EXPECT_EQ(Control.FramesThisPass(true, false), 0);
}

TEST(RunControlTest, StatusTexts)
{
    TRunControl Control;
    EXPECT_EQ(Control.Status(false), "Running \u00b7 speed 1\u00d7");
    Control.Faster();
    Control.TogglePause();
    EXPECT_EQ(Control.Status(false), "Paused \u00b7 speed 2\u00d7");
    // Fast mode takes the speed's place in the text, although the speed is still 2.
    EXPECT_EQ(Control.Status(true), "Paused \u00b7 fast mode");
}
