#include "headless/batch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "cli/frame_environment.h"
#include "cli/stop_request.h"
#include "core/foundation/errors.h"
#include "core/foundation/exit_status.h"
#include "core/simulation/world_size.h"
#include "headless/batch_summary.h"
#include "io/experiments/batch_continuation.h"
#include "io/experiments/batch_folder.h"
#include "io/experiments/batch_progress.h"
#include "io/experiments/batch_run.h"
#include "io/experiments/batch_runner.h"
#include "io/experiments/manifest.h"
#include "io/experiments/shell_quote.h"
#include "io/files/file_error.h"
#include "io/files/input_file.h"
#include "io/files/whole_file.h"

namespace fs = std::filesystem;

namespace {

const char* const ProgramName = "minebots-headless";
const char* const ManifestName = "manifest.json";

TBatchManifest ReadManifest(const fs::path& Path)
{
    try {
        return ReadManifestJson(ReadInputFile(Path));
    } catch (const TFileError&) {
        throw; // it names the file already
    } catch (const TMinebotsError& Error) {
        throw TMinebotsError(Path.string() + ": " + Error.what());
    }
}

fs::path ProgramPath()
{
    return fs::read_symlink("/proc/self/exe");
}

TBatchManifest ManifestOf(const TBatchRequest& Request, const TParams& Loaded)
{
    TBatchManifest Manifest{
        MINEBOTS_PROGRAM_VERSION, Request.CommandLine, Request.Generations, TBatchPlan(Request.Grid, Request.Seeds), {}};
    for (const std::vector<std::string>& Values : Manifest.Plan.ConfigurationValues) {
        TParams Settings = Loaded;
        for (size_t a = 0; a < Values.size(); ++a)
            ReadSetting(Settings, *FindSettingKey(Request.Grid[a].Key), Values[a]);
        Manifest.Settings.push_back(Settings);
    }
    return Manifest;
}

// Every world that may run at once counts: the largest Jobs of the batch. A world too large on its own
// fails its run, named, as other bad settings do.
void CheckBatchFitsInMemory(const TBatchManifest& Manifest, size_t Jobs)
{
    std::vector<TParams> Fitting;
    for (const TBatchRun& Run : Manifest.Plan.Runs)
        if (WorldBytes(Manifest.Settings[Run.Configuration]) <= WorldMemoryLimit)
            Fitting.push_back(Manifest.Settings[Run.Configuration]);
    const size_t AtOnce = std::min(Jobs, Fitting.size());
    std::partial_sort(Fitting.begin(), Fitting.begin() + static_cast<std::ptrdiff_t>(AtOnce), Fitting.end(),
        [](const TParams& A, const TParams& B) { return WorldBytes(A) > WorldBytes(B); });
    CheckWorldsFitInMemory(std::span(Fitting).first(AtOnce), "--jobs " + std::to_string(Jobs));
}

// The manifest that the batch runs by: the command's own in a new folder; in a batch's folder, the
// folder's batch as the command goes on with it, refused when the two disagree.
TBatchManifest ClaimedManifest(const TBatchFolder& Folder, const TBatchManifest& Wanted)
{
    const fs::path Path = Folder.Path() / ManifestName;
    if (!Folder.HoldsABatch()) {
        WriteWholeFile(Path, ManifestJson(Wanted));
        return Wanted;
    }
    try {
        const TContinuation Continuation = ContinueBatch(ReadManifest(Path), Wanted);
        if (Continuation.Extended)
            WriteWholeFile(Path, ManifestJson(Continuation.Manifest));
        return Continuation.Manifest;
    } catch (const TFileError&) {
        throw;
    } catch (const TMinebotsError& Error) {
        throw TMinebotsError("--out " + Folder.Path().string() + " holds another batch: " + Error.what());
    }
}

// The run alone: the same settings file, the same overrides and the grid's values as overrides.
std::vector<std::string> RunCommand(const TBatchRequest& Request, const TBatchPlan& Plan, const TBatchRun& Run)
{
    std::vector<std::string> Words = {ProgramPath().string(), "--params", fs::absolute(Request.ParamsPath).string(), "--seed",
        std::to_string(Run.Seed), "--generations", std::to_string(Request.Generations)};
    if (Request.Strict)
        Words.push_back("--strict");
    for (const TSettingOverride& Override : Request.Overrides)
        Words.insert(Words.end(), {"--set", OverrideText(Override)});
    for (size_t a = 0; a < Plan.Grid.size(); ++a)
        Words.insert(Words.end(), {"--set", Plan.Grid[a].Key + "=" + Plan.ConfigurationValues[Run.Configuration][a]});
    Words.insert(Words.end(), {"--csv", (fs::absolute(Request.OutDir) / RunFileName(Run)).string()});
    return Words;
}

}

TGridAxis ParseSettingGridAxis(std::string_view Text)
{
    TGridAxis Axis = ParseGridAxis(Text);
    const TSettingKey& Key = *ParseSettingOverride(Axis.Key + "=" + Axis.Values.front()).Key;
    for (const std::string& Value : Axis.Values)
        CheckSettingValue(Key, Value);
    Axis.Key = Key.Name;
    return Axis;
}

int RunBatchCommand(const TBatchRequest& Request, const TParams& Loaded)
{
    const TBatchManifest Wanted = ManifestOf(Request, Loaded);
    if (!Request.ListRuns)
        CheckBatchFitsInMemory(Wanted, Request.Jobs);
    const TBatchFolder Folder(Request.OutDir);
    const TBatchManifest Manifest = ClaimedManifest(Folder, Wanted);
    Folder.Prepare();

    if (Request.ListRuns) {
        for (const TBatchRun& Run : Manifest.Plan.Runs)
            std::cout << ShellCommand(RunCommand(Request, Manifest.Plan, Run)) << '\n';
        return std::cout.flush() ? ExitStatus::Success : ExitStatus::Failure;
    }

    TBatchOutcome Outcome;
    {
        TBatchProgress Progress(Manifest.Plan, ProgramName, stderr, isatty(STDERR_FILENO));
        Outcome = RunBatch(
            Manifest.Plan.Runs.size(), Request.Jobs,
            [&](size_t Run) {
                RunBatchRun(Manifest, Run, Request.OutDir, FrameOptionsFromEnvironment(), [] { return StopSignal() != 0; });
            },
            [] { return StopSignal() != 0; }, Progress);
    }
    // Every run stopped where its file holds whole generations; summarize can tell which are complete.
    if (const int Signal = StopSignal()) {
        std::cerr << ProgramName << ": stopped by " << SignalName(Signal)
                  << ", no summary written; the same command goes on with the batch\n";
        return StopStatus(Signal);
    }
    if (Outcome.Failed > 0) {
        std::cerr << ProgramName << ": the batch stopped after a failed run: " << Outcome.Finished << " of "
                  << Manifest.Plan.Runs.size() << " runs finished, no summary written\n";
        return ExitStatus::Failure;
    }
    return WriteBatchSummary(Manifest, Request.OutDir, false);
}

int SummarizeCommand(const fs::path& Folder, bool Partial)
{
    return WriteBatchSummary(ReadManifest(Folder / ManifestName), Folder, Partial);
}
