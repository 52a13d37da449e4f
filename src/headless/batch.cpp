/*
 * Turns a batch request into runs on disk and a summary of them. The request is expanded into a
 * manifest, which is written to the folder before a run starts and from then on is the source of
 * the settings. RunOne simulates one entry of it and leaves a run file and, when the run is
 * complete, a record. WriteSummary reads those files back and refuses the whole summary unless
 * each run's record matches. Running in threads, running one listed line and summarizing a folder
 * later all go through these same steps, so they share nothing but the manifest and the files.
 */
#include "headless/batch.h"


#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "charts/summary_chart.h"
#include "cli/frame_environment.h"
#include "cli/stop_request.h"
#include "core/foundation/errors.h"
#include "core/foundation/exit_status.h"
#include "core/simulation/world.h"
#include "core/simulation/world_size.h"
#include "io/experiments/batch_progress.h"
#include "io/experiments/batch_runner.h"
#include "io/experiments/manifest.h"
#include "io/experiments/run_record.h"
#include "io/experiments/shell_quote.h"
#include "io/experiments/summary.h"
#include "io/files/file_error.h"
#include "io/files/input_file.h"
#include "io/files/output_paths.h"
#include "io/files/row_file.h"
#include "io/files/whole_file.h"
#include "io/runs/run.h"
#include "pictures/offscreen_application.h"
#include "pictures/png_file.h"

namespace fs = std::filesystem;

namespace {

const char* const ProgramName = "minebots-headless";
const char* const ManifestName = "manifest.json";

// The link names the running executable itself, so a printed command does not depend on how the
// program was called or on PATH. read_symlink throws when the link cannot be read.
fs::path ProgramPath()
{
    return fs::read_symlink("/proc/self/exe");
}

// Settings[i] is built from ConfigurationValues[i], so a run finds its settings by its
// Configuration index. Loaded already has --set applied, which lets the grid's values win over
// both the file and --set. FindSettingKey's result is used unchecked: the grid's keys must have
// been through ParseSettingGridAxis.
TBatchManifest ManifestOf(const TBatchRequest& Request, const TParams& Loaded)
{
    TBatchManifest Manifest{
        MINEBOTS_PROGRAM_VERSION, Request.CommandLine, Request.Generations, TBatchPlan(Request.Grid, Request.Seeds), {}};
    for (const std::vector<std::string>& Values : Manifest.Plan.ConfigurationValues) {
        // Each configuration starts again from Loaded, so no value of the one before it carries
        // over. Values[a] belongs to the axis Grid[a].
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
    // One entry a run, not one a configuration: ten seeds of one configuration may be in memory
    // together, so they count ten times.
    std::vector<TParams> Fitting;
    for (const TBatchRun& Run : Manifest.Plan.Runs)
        if (WorldBytes(Manifest.Settings[Run.Configuration]) <= WorldMemoryLimit)
            Fitting.push_back(Manifest.Settings[Run.Configuration]);
    // With fewer runs than jobs, all of them count. Only the first AtOnce entries need to be in
    // order, largest first; whichever runs the threads pick up together, they cannot need more
    // than these.
    const size_t AtOnce = std::min(Jobs, Fitting.size());
    std::partial_sort(Fitting.begin(), Fitting.begin() + static_cast<std::ptrdiff_t>(AtOnce), Fitting.end(),
        [](const TParams& A, const TParams& B) { return WorldBytes(A) > WorldBytes(B); });
    try {
        CheckWorldsFitInMemory(std::span(Fitting).first(AtOnce), "--jobs " + std::to_string(Jobs));
    } catch (const TMinebotsError& Error) {
        // The largest worlds first: the most of them that fit together is the largest --jobs that fits.
        size_t Fit = 0;
        // The condition adds the next world before Fit counts it, so Fit stops at the last total
        // within the limit. With a limit of 4 GiB and worlds of 1.5 GiB, the totals are 1.5, 3 and
        // 4.5: Fit ends at 2 and the message offers --jobs 2.
        for (double Needed = 0; Fit < AtOnce && (Needed += WorldBytes(Fitting[Fit])) <= WorldMemoryLimit;)
            ++Fit;
        throw TMinebotsError(std::string(Error.what()) + "; --jobs " + std::to_string(std::max<size_t>(Fit, 1)) + " fits");
    }
}

// The folder is made here; one that holds anything already is refused, so no batch mixes with another.
void MakeBatchFolder(const fs::path& Folder)
{
    // The calls report through Error instead of throwing. A folder whose contents cannot be read
    // does not count as empty and is refused. If exists itself fails, it answers false and
    // create_directories below meets the problem and reports it.
    std::error_code Error;
    if (fs::exists(Folder, Error) && !(fs::is_directory(Folder, Error) && fs::is_empty(Folder, Error)))
        throw TMinebotsError("--out " + Folder.string() + ": exists and is not an empty folder");
    fs::create_directories(Folder / "runs", Error);
    if (Error)
        throw TMinebotsError("cannot make " + (Folder / "runs").string() + ": " + Error.message());
}

// The run alone, from the settings the manifest records: the line reads no settings file.
std::vector<std::string> RunCommand(const TBatchRequest& Request, const TBatchRun& Run)
{
    // The manifest's path is made absolute so that the line works from another working directory.
    return {ProgramPath().string(), "--run-of", (fs::absolute(Request.OutDir) / ManifestName).string(), "--run", Run.Name};
}

// A run that ends whole leaves its record beside its file; a stopped one leaves none. Returns the
// generations completed.
int32_t RunOne(const TBatchManifest& Manifest, size_t Run, const fs::path& Folder)
{
    // Run is an index into Plan.Runs. Different indices have their own world and files and share
    // only the constant manifest, which is what lets RunBatch call this from several threads.
    const TBatchRun& One = Manifest.Plan.Runs[Run];
    // Settings that cannot make a world leave no file behind.
    TWorld World(Manifest.Settings[One.Configuration], One.Seed, FrameOptionsFromEnvironment());
    const fs::path Path = Folder / RunFileName(One);
    TRowFile Statistics(Path);
    Statistics.Replace();
    TRunReport Report{Statistics};
    // This lets a signal end the run early; the shortfall then shows in Completed.
    Report.StopRequested = [] { return StopSignal() != 0; };
    const int32_t Completed = RunGenerations(World.Controller, Manifest.Generations, Report);
    // The file is closed before it is read back below, so the record is made from the text that is
    // really on disk.
    Statistics.Close();
    if (Completed == Manifest.Generations)
        WriteWholeFile(Folder / RunRecordName(One), RunRecordText(Manifest, One, ReadInputFile(Path, RunFileLimit)));
    return Completed;
}

// The run file, when it is whole and was made from the manifest's settings.
TRunStatistics ReadRun(const TBatchManifest& Manifest, const TBatchRun& Run, const fs::path& Folder, const std::string& Text)
{
    // The rows are parsed before the record is looked at, so an error in the rows themselves is
    // the one reported.
    std::istringstream Csv(Text);
    TRunStatistics Statistics = ReadRunStatistics(Csv, Manifest.Generations);
    const std::optional<std::string> Record = ReadInputFileIfPresent(Folder / RunRecordName(Run), RunFileLimit);
    // The expected record is built again from the manifest, the run and the file's text, then
    // compared whole. An absent record is an empty optional, which equals no string, so it fails
    // the same test.
    if (Record != RunRecordText(Manifest, Run, Text))
        throw TMinebotsError("not made from the manifest's settings by its line of --list-runs: "
            + (Record ? "its record " + RunRecordName(Run) + " does not match it" : "it has no record " + RunRecordName(Run)));
    return Statistics;
}

// An error in the manifest's content does not say which file it came from, so the path is put in
// front of it here.
TBatchManifest ReadManifest(const fs::path& Path)
{
    try {
        return ReadManifestJson(ReadInputFile(Path, ManifestFileLimit));
    } catch (const TFileError&) {
        throw; // it names the file already
    } catch (const TMinebotsError& Error) {
        throw TMinebotsError(Path.string() + ": " + Error.what());
    }
}

// Reads every run file; a run whose file is missing or not whole is named.
int WriteSummary(const TBatchManifest& Manifest, const fs::path& Folder)
{
    // Runs follows the plan's order with no index of its own. The two line up only when nothing is
    // missing, which is why the function returns before Summarize if any run was skipped.
    std::vector<TRunStatistics> Runs;
    std::vector<std::string> Missing;
    for (const TBatchRun& Run : Manifest.Plan.Runs) {
        const fs::path Path = Folder / RunFileName(Run);
        try {
            const std::optional<std::string> Text = ReadInputFileIfPresent(Path, RunFileLimit);
            if (!Text) {
                Missing.push_back(Run.Name);
                continue;
            }
            Runs.push_back(ReadRun(Manifest, Run, Folder, *Text));
        } catch (const TMinebotsError& Error) {
            // The loop goes on after a bad run, so one call names them all. An absent file appears
            // only in the closing list; one that was refused also gets this line with its reason.
            std::cerr << ProgramName << ": run " << Run.Name << ": " << Path.string() << ": " << Error.what() << '\n';
            Missing.push_back(Run.Name);
        }
    }
    if (!Missing.empty()) {
        std::string Names;
        for (const std::string& Name : Missing)
            Names += (Names.empty() ? "" : ", ") + Name;
        std::cerr << ProgramName << ": " << Folder.string() << ": " << Missing.size() << " of " << Manifest.Plan.Runs.size()
                  << " runs missing or incomplete, no summary written: " << Names << '\n';
        return ExitStatus::Failure;
    }
    const std::vector<TConfigurationSummary> Summary = Summarize(Manifest.Plan, Runs);
    std::ostringstream Csv;
    WriteSummaryCsv(Csv, Manifest.Plan, Summary);
    WriteWholeFile(Folder / "summary.csv", Csv.str());
    // It lives until the function returns, and so for as long as the chart is drawn and written.
    const TOffscreenApplication Application;
    WritePngFile(RenderSummaryChart(Manifest.Plan, Summary), Folder / "summary.png");
    return ExitStatus::Success;
}

}

TGridAxis ParseSettingGridAxis(std::string_view Text)
{
    // The first value is joined to the key only to look the setting up, so the axis must hold at
    // least one value. All the values are then checked against that setting.
    TGridAxis Axis = ParseGridAxis(Text);
    const TSettingKey& Key = *ParseSettingOverride(Axis.Key + "=" + Axis.Values.front()).Key;
    for (const std::string& Value : Axis.Values)
        CheckSettingValue(Key, Value);
    // With the file's own spelling stored, two axes for one setting compare equal, which the check
    // for a repeated --grid relies on.
    Axis.Key = Key.Name;
    return Axis;
}

int RunBatchCommand(const TBatchRequest& Request, const TParams& Loaded)
{
    // The memory check comes before the folder is made, so a refused batch leaves nothing behind.
    // A listing skips it, because its lines run as separate processes and --jobs does not govern
    // them.
    const TBatchManifest Manifest = ManifestOf(Request, Loaded);
    if (!Request.ListRuns)
        CheckBatchFitsInMemory(Manifest, Request.Jobs);
    // The lines are made first: one that cannot be a single line stops the batch before it writes anything.
    std::string Lines;
    if (Request.ListRuns)
        for (const TBatchRun& Run : Manifest.Plan.Runs)
            Lines += ShellCommand(RunCommand(Request, Run)) + '\n';
    MakeBatchFolder(Request.OutDir);
    // The manifest is on disk before any run or printed line needs it: the lines name it, and a
    // batch that is stopped can still be summarized from it.
    WriteWholeFile(Request.OutDir / ManifestName, ManifestJson(Manifest));

    // The flush comes before the stream is tested, so output that could not be delivered gives a
    // failure status.
    if (Request.ListRuns)
        return std::cout.write(Lines.data(), static_cast<std::streamsize>(Lines.size())).flush() ? ExitStatus::Success
                                                                                                  : ExitStatus::Failure;

    TBatchOutcome Outcome;
    {
        // The inner block ends the progress display before the messages below go to the same
        // stderr.
        TBatchProgress Progress(Manifest.Plan, ProgramName, stderr, isatty(STDERR_FILENO));
        // RunOne's count is dropped here, since the signal tells whether the batch was stopped.
        Outcome = RunBatch(
            Manifest.Plan.Runs.size(), Request.Jobs, [&](size_t Run) { RunOne(Manifest, Run, Request.OutDir); },
            [] { return StopSignal() != 0; }, Progress);
    }
    // Every run stopped where its file holds whole generations; summarize can tell which are complete.
    if (const int Signal = StopSignal()) {
        // The signal is looked at before the failures, so a batch that has both reports the stop.
        std::cerr << ProgramName << ": stopped by " << SignalName(Signal) << ", no summary written\n";
        return StopStatus(Signal);
    }
    if (Outcome.Failed > 0) {
        std::cerr << ProgramName << ": the batch stopped after a failed run: " << Outcome.Finished << " of "
                  << Manifest.Plan.Runs.size() << " runs finished, no summary written\n";
        return ExitStatus::Failure;
    }
    return WriteSummary(Manifest, Request.OutDir);
}

int SummarizeCommand(const fs::path& Folder)
{
    return WriteSummary(ReadManifest(Folder / ManifestName), Folder);
}

int RunListedCommand(const fs::path& ManifestPath, const std::string& Name)
{
    const TBatchManifest Manifest = ReadManifest(ManifestPath);
    const auto& Runs = Manifest.Plan.Runs;
    // The position found here is also the index that RunOne takes.
    const auto Found = std::ranges::find(Runs, Name, &TBatchRun::Name);
    if (Found == Runs.end())
        throw TMinebotsError(ManifestPath.string() + ": no run is named " + Name);
    // A manifest given as a bare file name has an empty parent path, and the run's files then go
    // below the working directory.
    const fs::path Folder = ManifestPath.parent_path();
    // The paths are checked before the world is built, so a clash costs no simulation time.
    CheckOutputPaths({{{"--run " + Name, Folder / RunFileName(*Found)}, TOutputKind::Rows},
                         {{"the record of --run " + Name, Folder / RunRecordName(*Found)}, TOutputKind::WholeFile}},
        {{"--run-of", ManifestPath}});
    const int32_t Completed = RunOne(Manifest, static_cast<size_t>(Found - Runs.begin()), Folder);
    if (const int Signal = StopSignal()) {
        std::cerr << ProgramName << ": run " << Name << " stopped by " << SignalName(Signal) << " after generation "
                  << Completed << " of " << Manifest.Generations << '\n';
        return StopStatus(Signal);
    }
    return ExitStatus::Success;
}
