// minebots-headless: evolves a population without a window and writes its statistics as CSV.
#include <CLI/CLI.hpp>
#include <QBuffer>
#include <QImage>

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/picture.h"
#include "files/file_error.h"
#include "files/output_paths.h"
#include "files/process_setup.h"
#include "files/row_file.h"
#include "files/whole_file.h"
#include "foundation/errors.h"
#include "foundation/params.h"
#include "foundation/stop_request.h"
#include "headless/batch_options.h"
#include "headless/offscreen_application.h"
#include "headless/run.h"
#include "simulation/world.h"

namespace {

const char* const ProgramName = "minebots-headless";

// Filled by the command line; the initial values are the defaults. An empty path means that the
// file is not wanted, while "-" sends the statistics to standard output.
struct TOptions {
    std::optional<std::string> ParamsPath; // default: beside the program
    std::optional<uint64_t> Seed;
    int32_t Generations = 100;
    std::string CsvPath = "-";
    std::string AgentsPath;
    std::string FieldPicturePath;
    std::string GraphPicturePath;
};

// CLI11 would take a sign or saturate a seed too large; a seed must be read exactly.
const CLI::Validator UnsignedNumber(
    [](std::string& Text) {
        uint64_t Value = 0;
        const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
        // CLI11 reads an empty string as valid. "12x" stops at the x and 18446744073709551616 is
        // one past the range, so both give the message.
        return Error == std::errc() && End == Text.data() + Text.size() ? std::string()
                                                                        : "not an unsigned 64-bit number: " + Text;
    },
    "UINT64");

// Every file the run writes, checked together before any of them is touched.
std::vector<TOutputPath> RunOutputs(const TOptions& Options)
{
    // The statistics always go somewhere, so --csv is listed even when it is "-"; the other
    // outputs are listed only when asked for. The kind matches how each is written later: row by
    // row, or in one piece.
    std::vector<TOutputPath> Outputs{{{"--csv", Options.CsvPath}, TOutputKind::Rows}};
    if (!Options.AgentsPath.empty())
        Outputs.push_back({{"--agents", Options.AgentsPath}, TOutputKind::Rows});
    if (!Options.FieldPicturePath.empty())
        Outputs.push_back({{"--png-field", Options.FieldPicturePath}, TOutputKind::WholeFile});
    if (!Options.GraphPicturePath.empty())
        Outputs.push_back({{"--png-graph", Options.GraphPicturePath}, TOutputKind::WholeFile});
    return Outputs;
}

// One line on a terminal, rewritten a few times a second.
class TProgressLine {
public:
    explicit TProgressLine(int32_t Generations) : FGenerations(Generations) {}
    ~TProgressLine()
    {
        // Ends the rewritten line, so that the next message starts on a line of its own; nothing
        // is printed if no progress was shown.
        if (FShown)
            std::cerr << '\n';
    }

    void Show(int32_t Generation, double BestSoFar)
    {
        const auto Now = std::chrono::steady_clock::now();
        // At most one update in 200 ms, except that the final generation is shown whatever the
        // time, so the line does not end on an older count.
        if (Now - FLastShown < std::chrono::milliseconds(200) && Generation != FGenerations)
            return;
        const double Seconds = std::chrono::duration<double>(Now - FStarted).count();
        // \r goes back to the start of the line and \033[K erases what a longer text left behind.
        // The rate is an average since construction: 50 generations in 2.5 seconds show 20.0, and
        // no elapsed time shows 0.
        std::fprintf(stderr, "\rgeneration %d/%d, best so far %g, %.1f generations/s\033[K", Generation, FGenerations, BestSoFar,
            Seconds > 0 ? Generation / Seconds : 0.0);
        FLastShown = Now;
        FShown = true;
    }

private:
    int32_t FGenerations;
    std::chrono::steady_clock::time_point FStarted = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point FLastShown{};
    bool FShown = false;
};

// The controller's FastMode decides which picture is drawn, so it is toggled only when it differs
// from the one wanted. It is not set back afterwards.
void SavePicture(TController& Controller, bool Graph, const std::string& Path)
{
    if (Controller.FastMode != Graph)
        Controller.ToggleFastMode();
    // Encoded in memory first, so a failed encoding raises an error before Path is written.
    QBuffer Png;
    Png.open(QIODevice::WriteOnly);
    if (!RenderPicture(Controller, Controller.FieldWidth, Controller.FieldHeight).save(&Png, "PNG"))
        RaiseWriteError(Path, "the picture cannot be encoded as PNG");
    // The view points into the buffer of Png, which lives until the write returns.
    WriteWholeFile(Path, std::string_view(Png.data().constData(), static_cast<size_t>(Png.data().size())));
}

// Pictures are drawn by the window's own code, on a platform that needs no display.
void SavePictures(TController& Controller, const TOptions& Options)
{
    // Lives until both pictures are saved. A run without pictures never creates it.
    const TOffscreenApplication Application;
    if (!Options.FieldPicturePath.empty())
        SavePicture(Controller, false, Options.FieldPicturePath);
    if (!Options.GraphPicturePath.empty())
        SavePicture(Controller, true, Options.GraphPicturePath);
}

// Where a stopped run got to, on stderr; the exit status that says why it stopped.
int ReportStop(int Signal, int32_t Completed, int32_t Generations)
{
    std::cerr << ProgramName << ": stopped by " << SignalName(Signal);
    if (Completed == 0)
        std::cerr << " before the first generation ended\n";
    else
        std::cerr << " after generation " << Completed << " of " << Generations << '\n';
    return StopStatus(Signal);
}

// Chooses between three jobs: summarizing a folder, which needs no settings; a batch, when --seeds
// is given; or one run. Errors leave as exceptions for main to print, and the returned number is
// the exit status.
int Run(const TOptions& Options, const TBatchOptions& Batch)
{
    if (Batch.Summarize->parsed())
        return SummarizeCommand(Batch.SummarizeFolder);
    const std::string ParamsPath = Options.ParamsPath ? *Options.ParamsPath : DefaultParamsPath().string();
    TParams Settings;
    try {
        Settings = TParams::FromFile(ParamsPath);
    } catch (const TFileError&) {
        // A file error goes on unchanged; the other errors of the program get the path of the
        // settings file in front.
        throw;
    } catch (const TMinebotsError& Error) {
        throw std::runtime_error(ParamsPath + ": " + Error.what());
    }
    // Applied before the paths part, so a batch and a single run both start from the overridden
    // settings.
    ApplySettingOverrides(Settings, Batch.Request.Overrides);
    if (Batch.Seeds->count() > 0) {
        // A copy, since Batch is const here; the settings path and the generation count come from
        // the ordinary options.
        TBatchRequest Request = Batch.Request;
        Request.ParamsPath = ParamsPath;
        Request.Generations = Options.Generations;
        return RunBatchCommand(Request, Settings);
    }
    // Done before the world is built or a row file opened. The label is the option the user typed,
    // or plain words when the default path is used.
    CheckOutputPaths(RunOutputs(Options), {{Options.ParamsPath ? "--params" : "the settings file", ParamsPath}});

    const uint64_t Seed = Options.Seed.value_or(ClockSeed());
    // Printed on stderr, so that it does not mix with CSV rows on standard output.
    if (!Options.Seed)
        std::cerr << ProgramName << ": seed " << Seed << " (repeat the run with --seed " << Seed << ")\n";

    TWorld World(Settings, Seed);
    // A reference into World, which must therefore outlive the run and the pictures.
    TController& Controller = World.Controller;
    // Every row file opens before the first is emptied, so one that cannot be written changes none.
    TRowFile Statistics = Options.CsvPath == "-" ? TRowFile() : TRowFile(Options.CsvPath);
    std::optional<TRowFile> Agents;
    if (!Options.AgentsPath.empty())
        Agents.emplace(Options.AgentsPath);
    Statistics.Replace();
    if (Agents)
        Agents->Replace();

    std::optional<TProgressLine> Progress;
    // Only for a terminal: a redirected stderr would collect the control characters.
    if (isatty(STDERR_FILENO))
        Progress.emplace(Options.Generations);
    // Holds a reference to Statistics and a pointer to Agents, so both must stay in place until
    // the run ends.
    TRunReport Report{Statistics, Agents ? &*Agents : nullptr};
    if (Progress)
        Report.Progress = [&](int32_t Generation, double BestSoFar) { Progress->Show(Generation, BestSoFar); };
    const int32_t Completed = RunGenerations(Controller, Options.Generations, Report);
    // Destroying the line prints its line break before any later message.
    Progress.reset();
    // A stopped run comes through here too, so its row files are closed before the signal is
    // reported.
    Statistics.Close();
    if (Agents)
        Agents->Close();

    // The pictures show the last generation of a whole run only.
    if (!StopSignal() && (!Options.FieldPicturePath.empty() || !Options.GraphPicturePath.empty()))
        SavePictures(Controller, Options);
    // Asked again, so a signal that arrives while the pictures are saved also sets the exit
    // status.
    if (const int Signal = StopSignal())
        return ReportStop(Signal, Completed, Options.Generations);
    return 0;
}

}

int main(int argc, char** argv)
{
    SetUpProcessForFiles();
    StopOnSignals();
    // Has to come before the first use of the standard streams.
    std::ios::sync_with_stdio(false);
    TOptions Options;
    CLI::App App("Evolves a population of minesweepers without a window and writes the best and average fitness "
                 "of every generation as CSV.",
        ProgramName);
    App.add_option("--params", Options.ParamsPath, "Settings file (default: Params.ini beside this program)");
    App.add_option("--seed", Options.Seed,
           "Seed of the random generator, for a repeatable run (default: from the clock, printed on stderr)")
        ->check(UnsignedNumber);
    App.add_option("--generations", Options.Generations, "Number of generations to run")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    App.add_option("--csv", Options.CsvPath, "Statistics CSV file; - is standard output")->capture_default_str();
    App.add_option("--agents", Options.AgentsPath,
        "Also write every sweeper's position, rotation and fitness at each generation end to this CSV file");
    App.add_option("--png-field", Options.FieldPicturePath, "After the last generation, save the field as a PNG picture");
    App.add_option("--png-graph", Options.GraphPicturePath, "After the last generation, save the fitness graph as a PNG picture");
    TBatchOptions Batch;
    AddBatchOptions(App, Batch);
    // The arguments as typed, program name included, kept before parsing.
    Batch.Request.CommandLine.assign(argv, argv + argc);
    try {
        App.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << App.help();
        return 0;
    } catch (const CLI::ParseError& Error) {
        std::cerr << ProgramName << ": " << Error.what() << " (see --help)\n";
        return 2;
    }

    try {
        return Run(Options, Batch);
    } catch (const std::exception& Error) {
        // Standard output is buffered; flushing puts the rows written so far ahead of the message.
        std::cout.flush();
        std::cerr << ProgramName << ": " << Error.what() << '\n';
        return 1;
    }
}
