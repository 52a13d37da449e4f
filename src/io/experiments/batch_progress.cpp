/*
 * Turns the events of a running batch into text on one stream. Started, Finished and Failed adjust
 * shared counters of running and done runs, then ask Show to redraw. Show draws only on a terminal
 * and at most every 200 ms unless forced, and the estimate it prints comes from TimeLeft. The
 * counters have no lock of their own and rely on calls that never overlap.
 */
#include "io/experiments/batch_progress.h"

#include <cmath>

TBatchProgress::TBatchProgress(const TBatchPlan& Plan, std::string ProgramName, std::FILE* Errors, bool Terminal)
    : FPlan(Plan), FProgramName(std::move(ProgramName)), FErrors(Errors), FTerminal(Terminal)
{
}

TBatchProgress::~TBatchProgress()
{
    if (FShown)
        Write("\n");
}

void TBatchProgress::Started(size_t)
{
    ++FRunning;
    Show(false);
}

void TBatchProgress::Finished(size_t)
{
    --FRunning;
    ++FDone;
    // The last run forces a redraw, so the final count appears even within 200 ms of the previous
    // one.
    Show(FDone == FPlan.Runs.size());
}

void TBatchProgress::Failed(size_t Run, const std::string& Message)
{
    --FRunning;
    // Over the progress line, which is drawn again below it.
    Write((FShown ? "\r\033[K" : "") + FProgramName + ": run " + FPlan.Runs[Run].Name + ": " + Message + "\n");
    FShown = false;
    Show(true);
}

std::string TBatchProgress::TimeLeft(double SecondsSoFar, size_t Done, size_t Total)
{
    if (Done == 0)
        return "time left unknown";
    // Average time per finished run times the runs left, rounded before a unit is chosen: 10 s for
    // 2 of 15 runs gives 5 * 13 = 65, "about 1 min 5 s left".
    const long Seconds = std::lround(SecondsSoFar / static_cast<double>(Done) * static_cast<double>(Total - Done));
    if (Seconds < 60)
        return "about " + std::to_string(Seconds) + " s left";
    if (Seconds < 3600)
        return "about " + std::to_string(Seconds / 60) + " min " + std::to_string(Seconds % 60) + " s left";
    return "about " + std::to_string(Seconds / 3600) + " h " + std::to_string(Seconds % 3600 / 60) + " min left";
}

void TBatchProgress::Show(bool Always)
{
    const auto Now = std::chrono::steady_clock::now();
    if (!FTerminal || (!Always && Now - FLastShown < std::chrono::milliseconds(200)))
        return;
    const double Seconds = std::chrono::duration<double>(Now - FStarted).count();
    Write("\rruns: " + std::to_string(FDone) + "/" + std::to_string(FPlan.Runs.size()) + " done, " + std::to_string(FRunning)
        + " running, " + TimeLeft(Seconds, FDone, FPlan.Runs.size()) + "\033[K");
    FLastShown = Now;
    FShown = true;
}

void TBatchProgress::Write(const std::string& Text)
{
    // One write a line, so that nothing else on the terminal splits it.
    std::fwrite(Text.data(), 1, Text.size(), FErrors);
    std::fflush(FErrors);
}
