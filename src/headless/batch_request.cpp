#include "headless/batch_request.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <stop_token>
#include <thread>

#include "api/settings_access.h"
#include "cli/command_line.h"
#include "cli/frame_environment.h"
#include "cli/stop_request.h"
#include "headless/batch_summary.h"
#include "io/experiments/batch_continuation.h"
#include "io/experiments/batch_folder.h"
#include "io/experiments/batch_progress.h"
#include "io/experiments/batch_runner.h"
#include "io/experiments/manifest.h"
#include "io/experiments/run_in_folder.h"
#include "io/experiments/run_record.h"
#include "io/experiments/shell_quote.h"
#include "io/files/input_file.h"
#include "io/files/output_paths.h"
#include "io/files/whole_file.h"
#include "minebots/batch.h"
#include "minebots/errors.h"

namespace fs = std::filesystem;

namespace {

const char* const ManifestName = "manifest.json";

TBatchManifest ReadManifest(const fs::path& Path)
{
    try {
        return ReadManifestJson(ReadInputFile(Path, ManifestFileLimit));
    } catch (const minebots::FileError&) {
        throw; // it names the file already
    } catch (const minebots::Error& Error) {
        throw minebots::Error(Path.string() + ": " + Error.what());
    }
}

fs::path ProgramPath()
{
    return fs::read_symlink("/proc/self/exe");
}

// The plan's configurations, each with its settings, as the manifest records them.
TBatchManifest ManifestOf(const TBatchRequest& Request, const minebots::BatchPlan& Plan)
{
    TBatchManifest Manifest{MINEBOTS_PROGRAM_VERSION, Request.CommandLine, Request.Generations,
        minebots::detail::BatchPlan(Request.Grid, Request.Seeds), {}};
    Manifest.SameFields = Request.SameFields;
    for (size_t c = 0; c < Plan.ConfigurationCount(); ++c)
        Manifest.Settings.push_back(minebots::SettingsAccess::Values(Plan.SettingsOf(c)));
    return Manifest;
}

// Every world that may run at once counts: the largest Jobs of the batch. A world too large on its own
// fails its run, named, as other bad settings do.
void CheckBatchFitsInMemory(const minebots::BatchPlan& Plan, size_t Jobs)
{
    const double Limit = minebots::WorldMemoryLimit();
    std::vector<minebots::Settings> Fitting;
    for (const minebots::BatchRun& Run : Plan.Runs())
        if (minebots::WorldBytes(Plan.SettingsOf(Run.Configuration)) <= Limit)
            Fitting.push_back(Plan.SettingsOf(Run.Configuration));
    const size_t AtOnce = std::min(Jobs, Fitting.size());
    std::partial_sort(Fitting.begin(), Fitting.begin() + static_cast<std::ptrdiff_t>(AtOnce), Fitting.end(),
        [](const minebots::Settings& A, const minebots::Settings& B) { return minebots::WorldBytes(A) > minebots::WorldBytes(B); });
    try {
        minebots::CheckWorldsFitInMemory(std::span(Fitting).first(AtOnce), "--jobs " + std::to_string(Jobs));
    } catch (const minebots::Error& Error) {
        // The largest worlds first: the most of them that fit together is the largest --jobs that fits.
        size_t Fit = 0;
        for (double Needed = 0; Fit < AtOnce && (Needed += minebots::WorldBytes(Fitting[Fit])) <= Limit;)
            ++Fit;
        throw minebots::Error(std::string(Error.what()) + "; --jobs " + std::to_string(std::max<size_t>(Fit, 1)) + " fits");
    }
}

// The batch that the command runs by: the command's own in a new folder; in a batch's folder, the
// folder's batch as the command goes on with it, refused when the two disagree. Extended says whether
// the manifest is to be written.
TContinuation ClaimedManifest(const TBatchFolder& Folder, const TBatchManifest& Wanted)
{
    if (!Folder.HoldsABatch())
        return {Wanted, true};
    try {
        return ContinueBatch(ReadManifest(Folder.Path() / ManifestName), Wanted);
    } catch (const minebots::FileError&) {
        throw;
    } catch (const minebots::Error& Error) {
        throw minebots::Error("--out " + Folder.Path().string() + " holds another batch: " + Error.what());
    }
}

// The run alone, from the settings the manifest records: the line reads no settings file.
std::vector<std::string> RunCommand(const TBatchRequest& Request, const minebots::BatchRun& Run)
{
    return {ProgramPath().string(), "--run-of", (fs::absolute(Request.OutDir) / ManifestName).string(), "--run", Run.Name};
}

// Draws the progress line a few times a second, until Stop.
void ShowEvery(TBatchProgress& Progress, const std::stop_token& Stop)
{
    std::mutex Mutex;
    std::condition_variable_any Woken;
    std::unique_lock Lock(Mutex);
    while (!Woken.wait_for(Lock, Stop, std::chrono::milliseconds(250), [] { return false; }) && !Stop.stop_requested())
        Progress.Show();
}

// Returns the generations that the run's file holds.
int32_t RunManifestRun(const TBatchManifest& Manifest, size_t Run, const fs::path& Folder)
{
    return RunBatchRun(Manifest, Run, Folder, FrameOptionsFromEnvironment(), [] { return StopSignal() != 0; });
}

}

minebots::GridAxis ParseSettingGridAxis(std::string_view Text)
{
    minebots::GridAxis Axis = ParseGridAxis(Text);
    const std::string Given = Axis.Key + "=";
    for (const std::string& Value : Axis.Values)
        Axis.Key = minebots::SettingChange::Parse(Given + Value).Key;
    return Axis;
}

int RunBatchCommand(const TBatchRequest& Request, const minebots::Settings& Loaded)
{
    std::vector<minebots::GridAxis> Grid;
    for (const minebots::GridAxis& Axis : Request.Grid)
        Grid.push_back({Axis.Key, Axis.Values});
    const minebots::BatchPlan Plan(Loaded, Request.Seeds, std::move(Grid), Request.SameFields);
    if (!Request.ListRuns)
        CheckBatchFitsInMemory(Plan, Request.Jobs);
    const TBatchManifest Wanted = ManifestOf(Request, Plan);
    const TBatchFolder Folder(Request.OutDir);
    const TContinuation Claimed = ClaimedManifest(Folder, Wanted);
    const TBatchManifest& Manifest = Claimed.Manifest;
    // The lines are made first: one that cannot be a single line stops the batch before it writes its manifest.
    std::string Lines;
    if (Request.ListRuns)
        for (const minebots::BatchRun& Run : Manifest.Plan.Runs)
            Lines += ShellCommand(RunCommand(Request, Run)) + '\n';
    if (Claimed.Extended)
        WriteWholeFile(Folder.Path() / ManifestName, ManifestJson(Manifest));
    Folder.Prepare();

    if (Request.ListRuns)
        return std::cout.write(Lines.data(), static_cast<std::streamsize>(Lines.size())).flush() ? ExitStatus::Success
                                                                                                 : ExitStatus::Failure;

    TBatchOutcome Outcome;
    {
        const bool Terminal = isatty(STDERR_FILENO);
        TBatchProgress Progress(Manifest.Plan, Request.Jobs, HeadlessProgramName, stderr, Terminal);
        std::jthread Clock;
        if (Terminal)
            Clock = std::jthread([&Progress](const std::stop_token& Stop) { ShowEvery(Progress, Stop); });
        Outcome = RunOnThreads(
            Manifest.Plan.Runs.size(), Request.Jobs, [&](size_t Run) { RunManifestRun(Manifest, Run, Request.OutDir); },
            [] { return StopSignal() != 0; }, Progress);
    }
    // Every run stopped where its file holds whole generations; summarize can tell which are complete.
    if (const int Signal = StopSignal()) {
        std::cerr << HeadlessProgramName << ": stopped by " << SignalName(Signal)
                  << ", no summary written; the same command goes on with the batch\n";
        return StopStatus(Signal);
    }
    if (Outcome.Failed > 0) {
        std::cerr << HeadlessProgramName << ": the batch stopped after a failed run: " << Outcome.Finished << " of "
                  << Manifest.Plan.Runs.size() << " runs finished, no summary written\n";
        return ExitStatus::Failure;
    }
    return WriteBatchSummary(Manifest, Request.OutDir, false);
}

int SummarizeCommand(const fs::path& Folder, bool Partial)
{
    return WriteBatchSummary(ReadManifest(Folder / ManifestName), Folder, Partial);
}

int RunListedCommand(const fs::path& ManifestPath, const std::string& Name)
{
    const TBatchManifest Manifest = ReadManifest(ManifestPath);
    const auto& Runs = Manifest.Plan.Runs;
    const auto Found = std::ranges::find(Runs, Name, &minebots::BatchRun::Name);
    if (Found == Runs.end())
        throw minebots::Error(ManifestPath.string() + ": no run is named " + ShellQuote(Printable(Name))
            + (HasControlCharacter(Name) ? " (a control character shown as ?)" : ""));
    const fs::path Folder = ManifestPath.parent_path();
    CheckOutputPaths({{{"--run " + Name, Folder / RunFileName(*Found)}, TOutputKind::Rows},
                         {{"the checkpoint of --run " + Name, Folder / CheckpointFileName(*Found)}, TOutputKind::WholeFile},
                         {{"the record of --run " + Name, Folder / RunRecordName(*Found)}, TOutputKind::WholeFile}},
        {{"--run-of", ManifestPath}});
    const TBatchFolder Shared = TBatchFolder::Shared(Folder);
    const int32_t Reached = RunManifestRun(Manifest, static_cast<size_t>(Found - Runs.begin()), Folder);
    if (const int Signal = StopSignal()) {
        std::cerr << HeadlessProgramName << ": run " << Name << " stopped by " << SignalName(Signal) << " after generation " << Reached
                  << " of " << Manifest.Generations << "; its line goes on from there\n";
        return StopStatus(Signal);
    }
    return ExitStatus::Success;
}
