#pragma once

#include <cstdint>

inline constexpr const char* NoFpsMessage = "No FPS set in timer, \"Doh!\"";

// A monotonic counter with a fixed tick rate.
class TClock {
public:
    virtual ~TClock() = default;
    virtual int64_t Frequency() const = 0; // ticks per second
    virtual int64_t Counter() const = 0;
};

// std::chrono::steady_clock, in its own ticks.
class TSteadyClock : public TClock {
public:
    int64_t Frequency() const override;
    int64_t Counter() const override;
};

// Paces frames: it never waits, it only answers whether a frame is due and how long until one is.
class TMSTimer {
public:
    // Clock must outlive the timer; the default is a shared steady clock.
    explicit TMSTimer(double FrameRate, const TClock& Clock = SteadyClock());

    // Schedules the first frame one frame time after now.
    void Start();
    // True when the counter has passed NextTime; then the next frame is one frame time after now.
    bool FrameDue();
    // Ticks from now until FrameDue would answer true; 0 when it would now. Changes nothing.
    int64_t TicksToNextFrame() const;

    int64_t CurrentTime = 0;
    int64_t NextTime = 0;
    int64_t FrameTime = 0;
    int64_t Frequency = 0;
    double FramesPerSecond = 0;

private:
    static const TClock& SteadyClock();

    const TClock& FClock;
};
