#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "io/experiments/batch_plan.h"
#include "io/experiments/batch_runner.h"
#include "io/experiments/steady_clock.h"

// The batch's one writer of stderr: a line for every failed run, named, and on a terminal a
// progress line of runs done, runs running and the time left, drawn on a clock by Show.
class TBatchProgress : public TBatchObserver {
public:
    using TClock = TSteadyClock;

    // Jobs: the runs that run side by side.
    TBatchProgress(const minebots::detail::BatchPlan& Plan, size_t Jobs, std::string ProgramName, std::FILE* Errors,
        bool Terminal, TClock Clock = std::chrono::steady_clock::now);
    ~TBatchProgress() override;

    void Started(size_t Run) override;
    void Finished(size_t Run) override; // draws the line when it was the last
    void Failed(size_t Run, const std::string& Message) override;

    // Draws the progress line as the batch stands now; called a few times a second, from any thread.
    void Show();

    // "about 1 min 5 s left".
    static std::string TimeLeft(double Seconds);

private:
    void Draw(); // under FLock
    void Write(const std::string& Text);
    // The work left, shared among the runs side by side: none known before a run has finished.
    std::string Estimate(std::chrono::steady_clock::time_point Now) const;

    const minebots::detail::BatchPlan& FPlan;
    const size_t FJobs;
    const std::string FProgramName;
    std::FILE* const FErrors;
    const bool FTerminal;
    const TClock FClock;
    std::mutex FLock;
    std::map<size_t, std::chrono::steady_clock::time_point> FRunning; // each running run's start
    size_t FDone = 0;
    size_t FFailed = 0;
    double FSecondsDone = 0; // the time that the finished runs took, added up
    bool FShown = false;
};
