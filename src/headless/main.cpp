// minebots-headless: evolves a population without a window and writes its statistics as CSV.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/frame_environment.h"
#include "cli/keeping_options.h"
#include "cli/run_settings.h"
#include "cli/stop_request.h"
#include "cli/watch.h"
#include "headless/batch_options.h"
#include "headless/record_options.h"
#include "headless/single_page.h"
#include "io/files/output_paths.h"
#include "io/files/process_setup.h"
#include "io/files/row_file.h"
#include "io/files/whole_file.h"
#include "minebots/errors.h"
#include "minebots/keeping.h"
#include "minebots/live_recording.h"
#include "minebots/world.h"

namespace {

// Filled by the option parser in main and read-only from then on. An empty path means that the
// output or input was not asked for, while "-" in CsvPath or AgentsPath means standard output.
struct TOptions {
    TRunOptions Run;
    int32_t Generations = 100;
    std::string CsvPath = "-";
    std::string AgentsPath;
    std::string FieldPicturePath;
    std::string GraphPicturePath;
    std::string PopulationFrom;
    std::string WatchPath;
    TKeepOptions Keep;
    TRecordRequest Record;
    bool SameFields = false;
};

// Every file the run writes, checked together before any of them is touched.
std::vector<TOutputPath> RunOutputs(const TOptions& Options)
{
    // The statistics are listed even when they go to standard output, so the check also sees "-"
    // and can compare it with the path of --agents.
    std::vector<TOutputPath> Outputs{{{"--csv", Options.CsvPath}, TOutputKind::Rows}};
    if (!Options.AgentsPath.empty())
        Outputs.push_back({{"--agents", Options.AgentsPath}, TOutputKind::Rows});
    if (!Options.FieldPicturePath.empty())
        Outputs.push_back({{"--png-field", Options.FieldPicturePath}, TOutputKind::WholeFile});
    if (!Options.GraphPicturePath.empty())
        Outputs.push_back({{"--png-graph", Options.GraphPicturePath}, TOutputKind::WholeFile});
    if (!Options.Record.Path.empty())
        Outputs.push_back({{"--record", Options.Record.Path}, TOutputKind::WholeFile});
    // The third member names the input option that may share this path: a resumed run can write
    // its checkpoint over the file that it was loaded from.
    if (!Options.Keep.CheckpointPath.empty())
        Outputs.push_back({{"--checkpoint", Options.Keep.CheckpointPath}, TOutputKind::WholeFile, "--resume"});
    if (!Options.Keep.BestNetworkPath.empty())
        Outputs.push_back({{"--save-best", Options.Keep.BestNetworkPath}, TOutputKind::WholeFile});
    if (!Options.Keep.OnnxPath.empty())
        Outputs.push_back({{"--export-onnx", Options.Keep.OnnxPath}, TOutputKind::WholeFile});
    if (!Options.Keep.PagePath.empty())
        Outputs.push_back({{"--export-page", Options.Keep.PagePath}, TOutputKind::WholeFile});
    return Outputs;
}

// One line on a terminal, rewritten a few times a second.
class TProgressLine {
public:
    // Shows the generations from First + 1 to Last.
    TProgressLine(int32_t First, int32_t Last) : FFirst(First), FGenerations(Last) {}
    // Ends the rewritten line, so that whatever is printed next starts on a line of its own.
    // Nothing is written if no progress was ever shown.
    ~TProgressLine()
    {
        if (FShown)
            std::cerr << '\n';
    }

    // Calls less than 200 ms after the last shown one are dropped, except for the final
    // generation, so the line ends on the true count. The rate counts only the generations of this
    // process: a run resumed at 40 that reaches 90 after 10 seconds shows (90 - 40) / 10 = 5.0
    // generations/s.
    void Show(int32_t Generation, double BestSoFar)
    {
        const auto Now = std::chrono::steady_clock::now();
        if (Now - FLastShown < std::chrono::milliseconds(200) && Generation != FGenerations)
            return;
        const double Seconds = std::chrono::duration<double>(Now - FStarted).count();
        // The carriage return goes back to the start of the line and the escape sequence clears to
        // its end, so a shorter text leaves no tail of a longer one behind.
        std::fprintf(stderr, "\rgeneration %d/%d, best so far %g, %.1f generations/s\033[K", Generation, FGenerations, BestSoFar,
            Seconds > 0 ? (Generation - FFirst) / Seconds : 0.0);
        FLastShown = Now;
        FShown = true;
    }

private:
    int32_t FFirst;
    int32_t FGenerations;
    std::chrono::steady_clock::time_point FStarted = std::chrono::steady_clock::now();
    // Starts at the clock's epoch, far enough back that the first call of Show is normally not
    // held off.
    std::chrono::steady_clock::time_point FLastShown{};
    bool FShown = false;
};

void SavePictures(const minebots::World& World, const TOptions& Options)
{
    if (!Options.FieldPicturePath.empty())
        World.SavePicture(Options.FieldPicturePath, {.Shown = minebots::View::Field});
    if (!Options.GraphPicturePath.empty())
        World.SavePicture(Options.GraphPicturePath, {.Shown = minebots::View::Graph});
}

// The values are matched to the members of minebots::KeepOptions by position, so their order here
// has to follow that type's declaration.
minebots::KeepOptions KeepOptionsOf(const TKeepOptions& Keep)
{
    return {Keep.CheckpointPath, Keep.CheckpointEvery, Keep.BestNetworkPath, Keep.OnnxPath, Keep.PagePath, Keep.Page};
}

// Where a stopped run got to, on stderr; the exit status that says why it stopped.
int ReportStop(int Signal, int32_t Completed, int32_t Generations)
{
    std::cerr << HeadlessProgramName << ": stopped by " << SignalName(Signal);
    if (Completed == 0)
        std::cerr << " before the first generation ended\n";
    else
        std::cerr << " after generation " << Completed << " of " << Generations << '\n';
    return StopStatus(Signal);
}

// One run of the world, its files written as its generations end.
int RunWorld(minebots::World& World, const TOptions& Options)
{
    // Set up before the keeper and the row files, so that a recording that cannot be made raises
    // its error while the run's files are still untouched.
    std::optional<minebots::RunRecording> Recording;
    if (!Options.Record.Path.empty()) {
        Recording.emplace(World, Options.Record.Choices, Options.Record.Path);
        // Takes the last entry for the highest, which relies on the list being in order and not
        // empty.
        const int32_t Last = Options.Record.Choices.Generations.back();
        // A recorded generation comes after that many completed ones, so its number must be below
        // the final count. A new run of 100 generations can record 99 but not 100; one resumed at
        // 40 for 100 more can record up to 139.
        if (World.Generation() + Options.Generations <= Last)
            throw minebots::Error("--record-generations " + std::to_string(Last) + " lies beyond the run, which ends after generation "
                + std::to_string(World.Generation() + Options.Generations));
    }
    // The checkpoint is locked and every row file opens before the first is emptied, so one that cannot
    // be written changes none.
    minebots::RunKeeper Keeper(World, KeepOptionsOf(Options.Keep));
    // A default-made TRowFile stands for standard output; one made with a path stands for that
    // file.
    TRowFile Statistics = Options.CsvPath == "-" ? TRowFile() : TRowFile(Options.CsvPath);
    // Stays empty when --agents was not given, and the later steps test for that.
    std::optional<TRowFile> Agents;
    if (Options.AgentsPath == "-")
        Agents.emplace();
    else if (!Options.AgentsPath.empty())
        Agents.emplace(Options.AgentsPath);
    Statistics.Replace();
    if (Agents)
        Agents->Replace();

    std::optional<TProgressLine> Progress;
    // The progress line works by control characters, so it is left out when standard error goes to
    // a file or a pipe.
    if (isatty(STDERR_FILENO))
        Progress.emplace(World.Generation(), World.Generation() + Options.Generations);
    // The callbacks hold references to the locals above, which therefore have to outlive
    // World.Run. Those for agents, progress and frames are left unset when there is nothing to
    // receive them.
    minebots::RunReport Report;
    Report.Statistics = [&](std::string_view Rows) { Statistics.Write(Rows); };
    if (Agents)
        Report.Agents = [&](std::string_view Rows) { Agents->Write(Rows); };
    if (Progress)
        Report.Progress = [&](int32_t Generation, double BestSoFar) { Progress->Show(Generation, BestSoFar); };
    Report.AfterBreeding = [&](int32_t Generation) { Keeper.AfterBreeding(Generation); };
    // Lets the world ask whether a signal has come, so that a stop ends World.Run by a normal
    // return and the closing steps below still take place.
    Report.StopRequested = [] { return StopSignal() != 0; };
    if (Recording)
        Report.AfterFrame = [&] { Recording->Frame(World); };
    const int32_t Completed = World.Run(Options.Generations, Report);
    // Ends the progress line now instead of at the end of the function, so that errors from
    // closing the files and the stop message start on a fresh line.
    Progress.reset();
    Statistics.Close();
    if (Agents)
        Agents->Close();
    // A stopped run keeps where it stood, inside its generation, so that it can go on from there.
    Keeper.Finish();

    // The pictures and the recording come of a whole run only.
    if (!StopSignal() && (!Options.FieldPicturePath.empty() || !Options.GraphPicturePath.empty()))
        SavePictures(World, Options);
    // StopSignal is asked anew at each step, so a signal that comes while the pictures are being
    // saved still keeps the recording from being written.
    if (!StopSignal() && Recording)
        WriteWholeFile(Options.Record.Path, Recording->Finish());
    // A signal decides the exit status even when it came after the last generation, since the
    // steps above may have been skipped because of it.
    if (const int Signal = StopSignal())
        return ReportStop(Signal, Completed, Options.Generations);
    return ExitStatus::Success;
}

// Picks one mode, and the order of the tests matters: summarize and a listed run come first
// because they take nothing from the settings options, and resume comes before the settings are
// loaded. What remains is a batch, a watched network or a plain run. Errors leave as exceptions,
// which main turns into messages and an exit status.
int RunProgram(const TOptions& Options, const TBatchOptions& Batch)
{
    if (Batch.Summarize->parsed())
        return SummarizeCommand(Batch.SummarizeFolder, Batch.SummarizePartial);
    if (!Batch.RunOf.empty())
        return RunListedCommand(Batch.RunOf, Batch.RunName);
    if (!Options.Keep.ResumePath.empty()) {
        // The checkpoint brings its settings and seed. Going on in place replaces it, which is allowed.
        minebots::World World = minebots::World::LoadCheckpoint(Options.Keep.ResumePath, WorldOptionsFromEnvironment());
        // The paths can be checked only here, before RunWorld, which opens and replaces files. The
        // checkpoint is passed as an input so that outputs are compared with it too.
        CheckOutputPaths(RunOutputs(Options), {{"--resume", Options.Keep.ResumePath}});
        return RunWorld(World, Options);
    }
    minebots::Settings Values = LoadInterfaceSettings(Options.Run, HeadlessProgramName);
    // Changes are applied in the order typed, each to the result of the one before, so a later
    // --set of the same key wins. They are kept in the batch request but count for single runs as
    // well.
    for (const minebots::SettingChange& Change : Batch.Request.Overrides)
        Values = Values.With(Change.Key, Change.Value);
    // Giving --seeds is what makes this a batch. The generation count and --same-fields are
    // options shared with single runs, so they are copied into the request here; the seeds, grid
    // and folder are in it already.
    if (Batch.Seeds->count() > 0) {
        TBatchRequest Request = Batch.Request;
        Request.Generations = Options.Generations;
        Request.SameFields = Options.SameFields;
        return RunBatchCommand(Request, Values);
    }
    if (!Options.WatchPath.empty()) {
        const minebots::Network Watched = minebots::Network::Load(Options.WatchPath);
        const minebots::WorldOptions Stepping = WorldOptionsFromEnvironment();
        // The seed last: it is printed only for a run that starts.
        minebots::World World = minebots::World::Watching(Watched, Values, RunSeed(Options.Run, HeadlessProgramName), Stepping);
        CheckOutputPaths(RunOutputs(Options), {SettingsInput(Options.Run), {"--watch", Options.WatchPath}});
        return RunWorld(World, Options);
    }
    // Checked after every --set is in, so that the final combination is judged and not a state
    // halfway through the changes.
    Values.Validate();
    std::optional<minebots::Network> Champion;
    if (!Options.PopulationFrom.empty()) {
        Champion = minebots::Network::Load(Options.PopulationFrom);
        // Loading stays outside this block: only the message of a network that does not fit these
        // settings gets the option and file name put before it.
        try {
            Champion->CheckFits(Values);
        } catch (const minebots::Error& Error) {
            throw minebots::Error("--population-from " + Options.PopulationFrom + ": " + Error.what());
        }
    }
    // The files that this run reads, against which its outputs are checked before anything is
    // written.
    std::vector<TNamedPath> Inputs = {SettingsInput(Options.Run)};
    if (Champion)
        Inputs.push_back({"--population-from", Options.PopulationFrom});
    CheckOutputPaths(RunOutputs(Options), Inputs);
    minebots::WorldOptions Stepping = WorldOptionsFromEnvironment();
    Stepping.SameFields = Options.SameFields;
    minebots::World World(Values, RunSeed(Options.Run, HeadlessProgramName), Stepping);
    // Has to come before RunWorld, so that the first generation to run is already the one bred
    // from the given network.
    if (Champion)
        World.StartFrom(*Champion);
    return RunWorld(World, Options);
}

}

// Registers the options, parses them, refuses combinations that the parser cannot judge, and hands
// over to RunProgram. Usage errors give their own exit status; exceptions from the run give the
// failure status.
int main(int argc, char** argv)
{
    SetUpProcessForFiles();
    StopOnSignals();
    // Has to come before any input or output on the standard streams. From here std::cout keeps
    // its own buffer, which is why the handlers below flush it before they write to std::cerr.
    std::ios::sync_with_stdio(false);
    TOptions Options;
    TCommandLine CommandLine(HeadlessProgramName,
        "Evolves a population of minesweepers without a window and writes the best and average fitness of every "
        "generation as CSV.",
        Options.Run);
    CommandLine.AddCount("--generations", Options.Generations, "Number of generations to run");
    CommandLine.AddPath("--csv", Options.CsvPath, "Statistics CSV file; - is standard output (the default)");
    CommandLine.AddPath("--agents", Options.AgentsPath,
        "Also write every sweeper's position, rotation and fitness at each generation end to this CSV file; - is standard "
        "output");
    CommandLine.AddPath("--png-field", Options.FieldPicturePath, "After the last generation, save the field as a PNG picture");
    CommandLine.AddPath(
        "--png-graph", Options.GraphPicturePath, "After the last generation, save the fitness graph as a PNG picture");
    CommandLine.AddPath("--population-from", Options.PopulationFrom,
        "Breed the first generation from this network (a --save-best file or a checkpoint's best) by mutation");
    CommandLine.App().add_flag("--same-fields", Options.SameFields,
        "Draw generation g's field (mines, sweepers' places and headings) and its mine moves from the seed and g, so that "
        "runs of one seed meet the same fields whatever their settings; a batch's ranking then pairs its runs by seed");
    AddRecordOptions(CommandLine, Options.Record);
    TBatchOptions Batch;
    AddBatchOptions(CommandLine.App(), Batch);
    AddResumeOptions(CommandLine, Options.Keep);
    AddWatchOption(CommandLine, Options.WatchPath);
    // CLI11 looks these names up at once and throws for an unknown one, so the exclusions have to
    // follow the calls that register the options. An exclusion works in both directions.
    for (const char* Other : {"--seeds", "--resume", "--watch"})
        CommandLine.App().get_option("--population-from")->excludes(Other);
    CommandLine.App().get_option("--watch")->excludes("--seeds");
    for (const char* Other : {"--resume", "--watch"})
        CommandLine.App().get_option("--same-fields")->excludes(Other);
    AddRunKeepingOptions(CommandLine, Options.Keep);
    AddListedRunOptions(CommandLine, Batch);
    Batch.Request.CommandLine.assign(argv, argv + argc);
    // A status means that the program is to end here.
    if (const auto Status = CommandLine.Parse(ArgumentsOf(argc, argv)))
        return *Status;
    // Zero generations is otherwise accepted, but such a run has no best network of its own to
    // save. This holds with --resume too.
    if (!Options.Keep.BestNetworkPath.empty() && Options.Generations == 0) {
        std::cerr << HeadlessProgramName << ": --save-best needs at least one generation to run (see --help)\n";
        return ExitStatus::Usage;
    }
    // Unlike --save-best, these two are also accepted with zero generations when a checkpoint is
    // resumed, which makes it possible to export from a checkpoint without evolving further.
    for (const auto& [Option, Path] : {std::pair{"--export-onnx", Options.Keep.OnnxPath}, {"--export-page", Options.Keep.PagePath}})
        if (!Path.empty() && Options.Generations == 0 && Options.Keep.ResumePath.empty()) {
            std::cerr << HeadlessProgramName << ": " << Option << " needs at least one generation to run, or --resume (see --help)\n";
            return ExitStatus::Usage;
        }
    Options.Keep.Page = SinglePage();
    // An empty page matters only when one is to be exported; every other run goes on without it.
    // Testing here reports it before any generation is spent.
    if (!Options.Keep.PagePath.empty() && Options.Keep.Page.empty()) {
        std::cerr << HeadlessProgramName << ": --export-page: this program was built without its page; run scripts/build-web, "
                  << "then build it again\n";
        return ExitStatus::Failure;
    }

    try {
        // std::bad_alloc derives from std::exception, so its handler has to stand first to give
        // the plainer message.
        return RunProgram(Options, Batch);
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << HeadlessProgramName << ": the run does not fit in the memory this program may take\n";
        return ExitStatus::Failure;
    } catch (const std::exception& Error) {
        std::cout.flush();
        std::cerr << HeadlessProgramName << ": " << Error.what() << '\n';
        return ExitStatus::Failure;
    }
}
