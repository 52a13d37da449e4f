/*
 * Paces frames by comparing a tick counter with a deadline: Start sets the deadline, FrameDue
 * moves it on when it answers true, and TicksToNextFrame reads it without moving it.
 */
#include "app/timer.h"

#include <chrono>
#include <cmath>

#include "minebots/errors.h"

int64_t TSteadyClock::Frequency() const
{
    using TPeriod = std::chrono::steady_clock::period;
    return TPeriod::den / TPeriod::num;
}

int64_t TSteadyClock::Counter() const
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

const TClock& TMSTimer::SteadyClock()
{
    static const TSteadyClock Clock;
    return Clock;
}

TMSTimer::TMSTimer(double FrameRate, const TClock& Clock)
    : Frequency(Clock.Frequency()), FramesPerSecond(FrameRate), FClock(Clock)
{
    // Halves round to even; a rate that rounds to 0 leaves FrameTime 0.
    const auto Rate = static_cast<int64_t>(std::nearbyint(FrameRate));
    if (Rate != 0)
        FrameTime = Frequency / Rate;
}

void TMSTimer::Start()
{
    NextTime = FClock.Counter() + FrameTime;
}

bool TMSTimer::FrameDue()
{
    if (FramesPerSecond == 0.0)
        throw minebots::Error(NoFpsMessage);
    CurrentTime = FClock.Counter();
    if (CurrentTime > NextTime) {
        // Counted from now, not from the missed deadline, so a late frame brings no burst of
        // frames to catch up.
        NextTime = CurrentTime + FrameTime;
        return true;
    }
    return false;
}

int64_t TMSTimer::TicksToNextFrame() const
{
    // FrameDue wants the counter strictly past NextTime, hence the 1: with both at 100, one tick
    // remains.
    const int64_t Remaining = NextTime + 1 - FClock.Counter();
    return Remaining > 0 ? Remaining : 0;
}
