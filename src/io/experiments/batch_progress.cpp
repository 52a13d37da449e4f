/*
 * Keeps count of a batch's runs and draws it as one terminal line, overwritten in place. Started,
 * Finished and Failed update the counts under FLock, and Show redraws the line as time passes.
 * Draw and Estimate take no lock themselves and rely on their callers to hold it.
 */
#include "io/experiments/batch_progress.h"

#include <algorithm>
#include <cmath>

TBatchProgress::TBatchProgress(
    const minebots::detail::BatchPlan& Plan, size_t Jobs, std::string ProgramName, std::FILE* Errors, bool Terminal, TClock Clock)
    : FPlan(Plan), FJobs(std::max<size_t>(Jobs, 1)), FProgramName(std::move(ProgramName)), FErrors(Errors), FTerminal(Terminal),
      FClock(std::move(Clock))
{
}

TBatchProgress::~TBatchProgress()
{
    // Moves the cursor off the progress line, so that later output starts on a line of its own.
    if (FShown)
        Write("\n");
}

void TBatchProgress::Started(size_t Run)
{
    const std::lock_guard Lock(FLock);
    FRunning[Run] = FClock();
}

void TBatchProgress::Finished(size_t Run)
{
    const std::lock_guard Lock(FLock);
    FSecondsDone += std::chrono::duration<double>(FClock() - FRunning.at(Run)).count();
    FRunning.erase(Run);
    ++FDone;
    // The last run draws at once, so the final count appears without another Show.
    if (FDone == FPlan.Runs.size())
        Draw();
}

void TBatchProgress::Failed(size_t Run, const std::string& Message)
{
    const std::lock_guard Lock(FLock);
    FRunning.erase(Run);
    ++FFailed;
    // Over the progress line, which is drawn again below it.
    Write((FShown ? "\r\033[K" : "") + FProgramName + ": run " + FPlan.Runs[Run].Name + ": " + Message + "\n");
    // Draw sets this again only on a terminal; the message itself goes out either way.
    FShown = false;
    Draw();
}

void TBatchProgress::Show()
{
    const std::lock_guard Lock(FLock);
    Draw();
}

std::string TBatchProgress::TimeLeft(double Seconds)
{
    const long Whole = std::lround(Seconds);
    if (Whole < 60)
        return "about " + std::to_string(Whole) + " s left";
    if (Whole < 3600)
        return "about " + std::to_string(Whole / 60) + " min " + std::to_string(Whole % 60) + " s left";
    return "about " + std::to_string(Whole / 3600) + " h " + std::to_string(Whole % 3600 / 60) + " min left";
}

std::string TBatchProgress::Estimate(std::chrono::steady_clock::time_point Now) const
{
    if (FDone == 0)
        return "time left unknown";
    // A run takes as long as the finished ones took on average; after a failure no further run starts.
    const double Mean = FSecondsDone / static_cast<double>(FDone);
    const size_t Waiting = FFailed > 0 ? 0 : FPlan.Runs.size() - FDone - FRunning.size();
    double Work = Mean * static_cast<double>(Waiting);
    double Longest = 0;
    for (const auto& [Run, Start] : FRunning) {
        // A run that has already taken longer than the mean counts as having nothing left, not a
        // negative time.
        const double Rest = std::max(Mean - std::chrono::duration<double>(Now - Start).count(), 0.0);
        Work += Rest;
        Longest = std::max(Longest, Rest);
    }
    // With a mean of 10 s, 2 jobs, 3 runs waiting and two running for 4 s and 0 s, Work is 30 + 6
    // + 10 = 46 and the estimate 23 s. It never falls below the longest rest, since one run can't
    // be shared between jobs.
    return TimeLeft(std::max(Longest, Work / static_cast<double>(std::min(FJobs, FPlan.Runs.size()))));
}

void TBatchProgress::Draw()
{
    if (!FTerminal)
        return;
    Write("\rruns: " + std::to_string(FDone) + "/" + std::to_string(FPlan.Runs.size()) + " done, "
        + std::to_string(FRunning.size()) + " running, " + Estimate(FClock()) + "\033[K");
    FShown = true;
}

void TBatchProgress::Write(const std::string& Text)
{
    // One write a line, so that nothing else on the terminal splits it.
    std::fwrite(Text.data(), 1, Text.size(), FErrors);
    std::fflush(FErrors);
}
