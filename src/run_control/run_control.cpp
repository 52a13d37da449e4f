/*
 * Turns key presses into a number of frames for each pass of the run loop: the keys change the
 * pause, the speed and the steps asked for, and FramesThisPass reads them.
 */
#include "run_control/run_control.h"

#include <algorithm>
#include <utility>

void TRunControl::TogglePause()
{
    FPaused = !FPaused;
    FSteps = 0;
}

void TRunControl::Pause()
{
    if (!FPaused)
        TogglePause();
}

void TRunControl::Step()
{
    if (FPaused)
        ++FSteps;
}

void TRunControl::Faster()
{
    FSpeed = std::min(FSpeed * 2, MaxSpeed);
}

void TRunControl::Slower()
{
    // Integer division makes 0 of 1; the bound keeps 1, which Faster can double again.
    FSpeed = std::max(FSpeed / 2, 1);
}

int TRunControl::FramesThisPass(bool FrameDue, bool FastMode)
{
    // Setting the count back to 0 runs each step once.
    if (FPaused)
        return std::exchange(FSteps, 0);
    if (FastMode)
        return 1;
    return FrameDue ? FSpeed : 0;
}

std::string TRunControl::Status(bool FastMode) const
{
    const std::string State = FPaused ? "Paused" : "Running";
    if (FastMode)
        return State + " \u00b7 fast mode";
    return State + " \u00b7 speed " + std::to_string(FSpeed) + "\u00d7";
}
