#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "io/experiments/batch_plan.h"
#include "io/experiments/batch_runner.h"

// The batch's one writer of stderr: a line for every failed run, named, and on a terminal a
// progress line of runs done, runs running and the time left.
class TBatchProgress : public TBatchObserver {
public:
    TBatchProgress(const TBatchPlan& Plan, std::string ProgramName, std::FILE* Errors, bool Terminal);
    ~TBatchProgress() override;

    void Started(size_t Run) override;
    void Finished(size_t Run) override;
    void Failed(size_t Run, const std::string& Message) override;

    // "about 1 min 5 s left" once a run has finished.
    static std::string TimeLeft(double SecondsSoFar, size_t Done, size_t Total);

private:
    void Show(bool Always);
    void Write(const std::string& Text);

    const TBatchPlan& FPlan;
    const std::string FProgramName;
    std::FILE* const FErrors;
    const bool FTerminal;
    size_t FDone = 0;
    size_t FRunning = 0;
    bool FShown = false;
    std::chrono::steady_clock::time_point FStarted = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point FLastShown{};
};
