#pragma once

#include <string>

// What the keys ask of the run loop, in the window and on the page: pause, single frames while
// paused, and how many frames normal mode runs for each frame it shows.
class TRunControl {
public:
    static constexpr int MaxSpeed = 64;

    // Steps asked for while paused end with the pause.
    void TogglePause();
    // Pauses a running run; a paused one stays paused.
    void Pause();
    // Asks for one more frame; only a paused run takes it.
    void Step();
    // Doubles or halves the speed, within 1 and MaxSpeed.
    void Faster();
    void Slower();

    bool Paused() const { return FPaused; }
    int Speed() const { return FSpeed; }
    // Frames for this pass of the loop; takes the steps asked for.
    int FramesThisPass(bool FrameDue, bool FastMode);
    // "Paused · speed 4×", "Running · fast mode" and the like.
    std::string Status(bool FastMode) const;

private:
    bool FPaused = false;
    int FSpeed = 1;
    int FSteps = 0;
};
