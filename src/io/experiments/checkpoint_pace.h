#pragma once

#include <chrono>
#include <utility>

#include "io/experiments/steady_clock.h"

// Spaces a run's checkpoints so that making and writing them takes at most a fiftieth of the run's
// time, however long a generation and a checkpoint take on this machine. Only where a run can go
// on from depends on it, never what it computes.
class TCheckpointPace {
public:
    explicit TCheckpointPace(TSteadyClock Clock = std::chrono::steady_clock::now) : FClock(std::move(Clock)) {}

    // Whether one more checkpoint keeps within the share, when the checkpoints so far took Spent seconds.
    bool Due(double Spent) const
    {
        if (FSaved == 0)
            return true;
        const double Elapsed = std::chrono::duration<double>(FClock() - FStarted).count();
        return Spent + Spent / FSaved <= Share * Elapsed;
    }
    void Saved() { ++FSaved; }

private:
    static constexpr double Share = 0.02;
    TSteadyClock FClock;
    std::chrono::steady_clock::time_point FStarted = FClock();
    int FSaved = 0;
};
