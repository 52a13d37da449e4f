/*
 * Checks a frame timer against a clock that the tests move by hand, so that deadlines can be
 * stated to the tick. The timer keeps reading the clock it was built with: Start sets a deadline
 * one frame time ahead, and FrameDue compares the counter with it and, when due, sets the next.
 * One test reads the real steady clock instead.
 */
#include "app/timer.h"

#include "minebots/errors.h"
#include "support.h"

namespace {

// A counter of 1000 ticks per second that moves only when told.
class TFakeClock : public TClock {
public:
    int64_t Frequency() const override { return 1000; }
    int64_t Counter() const override { return Now; }
    int64_t Now = 0;
};

}

TEST(TimerTest, FrameTimeIsFrequencyOverTheRoundedRate)
{
    // Halves round to the even number: 2.5 becomes 2 and gives 500, 3.5 becomes 4 and gives 250.
    // The quotient is cut, so 60 gives 16. A rate that rounds to 0 gives 0 instead of a division
    // by zero.
    const std::pair<double, int64_t> Cases[] = {{3, 333}, {2.5, 500}, {3.5, 250}, {60, 16}, {-4, -250}, {0, 0}, {0.4, 0}};
    const TFakeClock Clock;
    for (const auto& [Rate, FrameTime] : Cases) {
        const TMSTimer Timer(Rate, Clock);
        EXPECT_EQ(Timer.FrameTime, FrameTime) << Rate;
        EXPECT_EQ(Timer.Frequency, 1000);
        EXPECT_EQ(Timer.NextTime, 0);
    }
}

TEST(TimerTest, AFrameIsDueOnceTheCounterHasPassedTheDeadline)
{
    TFakeClock Clock;
    Clock.Now = 5000;
    TMSTimer Timer(4, Clock);
    Timer.Start();
    EXPECT_EQ(Timer.NextTime, 5250);
    Clock.Now = 5250;
    EXPECT_FALSE(Timer.FrameDue()) << "exactly at the deadline is not yet due";
    EXPECT_EQ(Timer.CurrentTime, 5250);
    Clock.Now = 5251;
    EXPECT_TRUE(Timer.FrameDue());
    EXPECT_EQ(Timer.NextTime, 5501);
    // A late frame schedules the next one from the late moment; missed frames are not made up.
    Clock.Now = 9000;
    EXPECT_TRUE(Timer.FrameDue());
    EXPECT_EQ(Timer.NextTime, 9250);
    EXPECT_FALSE(Timer.FrameDue());
}

TEST(TimerTest, ANegativeRateMakesEveryPollDue)
{
    TFakeClock Clock;
    TMSTimer Timer(-4, Clock);
    // The deadline lies 250 ticks behind the counter, and each due poll puts it there again.
    Timer.Start();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Timer.FrameDue());
}

TEST(TimerTest, BeforeStartTheFirstPollIsDue)
{
    TFakeClock Clock;
    // NextTime is 0 until Start, so any counter above 0 has passed it.
    Clock.Now = 1;
    TMSTimer Timer(60, Clock);
    EXPECT_TRUE(Timer.FrameDue());
}

TEST(TimerTest, NoRateRaisesAndChangesNothing)
{
    TFakeClock Clock;
    Clock.Now = 70;
    TMSTimer Timer(0, Clock);
    Timer.Start();
    EXPECT_THAT(
        [&] { Timer.FrameDue(); }, ::testing::ThrowsMessage<minebots::Error>(::testing::StrEq("No FPS set in timer, \"Doh!\"")));
    // The error comes before the counter is stored; NextTime is still Start's 70 + 0.
    EXPECT_EQ(Timer.CurrentTime, 0);
    EXPECT_EQ(Timer.NextTime, 70);
    EXPECT_EQ(std::string(NoFpsMessage).size(), 27u);
}

TEST(TimerTest, TheSteadyClockIsMonotonicInNanoseconds)
{
    const TSteadyClock Clock;
    EXPECT_EQ(Clock.Frequency(), 1'000'000'000);
    const int64_t First = Clock.Counter();
    EXPECT_LE(First, Clock.Counter());
}

TEST(TimerTest, TicksToNextFrameCountToTheFirstDuePoll)
{
    TFakeClock Clock;
    Clock.Now = 5000;
    TMSTimer Timer(4, Clock);
    Timer.Start();
    // The deadline is 5250 and a poll is due only beyond it, at 5251.
    EXPECT_EQ(Timer.TicksToNextFrame(), 251);
    Clock.Now += Timer.TicksToNextFrame() - 1;
    EXPECT_FALSE(Timer.FrameDue());
    EXPECT_EQ(Timer.TicksToNextFrame(), 1);
    Clock.Now += 1;
    EXPECT_EQ(Timer.TicksToNextFrame(), 0);
    EXPECT_TRUE(Timer.FrameDue());
    Clock.Now = 99999;
    EXPECT_EQ(Timer.TicksToNextFrame(), 0) << "a late poll waits for nothing";
}
