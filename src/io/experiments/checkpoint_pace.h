#pragma once

#include <chrono>

// Spaces a run's checkpoints so that making and writing them takes at most a fiftieth of the run's
// time, however long a generation and a checkpoint take on this machine. Only where a run can go
// on from depends on it, never what it computes.
class TCheckpointPace {
public:
    // Whether one more checkpoint keeps within the share, when the checkpoints so far took Spent seconds.
    bool Due(double Spent) const;
    void Saved() { ++FSaved; }

private:
    static constexpr double Share = 0.02;
    std::chrono::steady_clock::time_point FStarted = std::chrono::steady_clock::now();
    int FSaved = 0;
};
