// minebots-headless: evolves a population without a window and writes its statistics as CSV.
#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <QImage>

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/picture.h"
#include "foundation/errors.h"
#include "foundation/params.h"
#include "headless/run.h"
#include "simulation/world.h"

namespace {

const char* const ProgramName = "minebots-headless";

struct TOptions {
    std::string ParamsPath = DefaultParamsPath().string();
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
        return Error == std::errc() && End == Text.data() + Text.size() ? std::string()
                                                                        : "not an unsigned 64-bit number: " + Text;
    },
    "UINT64");

// A file opened for writing before the run starts, so a bad path fails at once.
std::unique_ptr<std::ofstream> OpenOutput(const std::string& Path)
{
    auto File = std::make_unique<std::ofstream>(Path, std::ios::binary | std::ios::trunc);
    if (!*File)
        throw std::runtime_error("cannot write " + Path + ": " + std::strerror(errno));
    return File;
}

// One line on a terminal, rewritten a few times a second.
class TProgressLine {
public:
    explicit TProgressLine(int32_t Generations) : FGenerations(Generations) {}
    ~TProgressLine()
    {
        if (FShown)
            std::cerr << '\n';
    }

    void Show(int32_t Generation, double BestSoFar)
    {
        const auto Now = std::chrono::steady_clock::now();
        if (Now - FLastShown < std::chrono::milliseconds(200) && Generation != FGenerations)
            return;
        const double Seconds = std::chrono::duration<double>(Now - FStarted).count();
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

void SavePicture(TController& Controller, bool Graph, const std::string& Path)
{
    if (Controller.FastMode != Graph)
        Controller.ToggleFastMode();
    if (!RenderPicture(Controller, Controller.FieldWidth, Controller.FieldHeight).save(QString::fromStdString(Path), "PNG"))
        throw std::runtime_error("cannot write " + Path);
}

// Pictures are drawn by the window's own code, on a platform that needs no display.
void SavePictures(TController& Controller, const TOptions& Options)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int ArgumentCount = 1;
    static char Name[] = "minebots-headless";
    static char* Arguments[] = {Name, nullptr};
    QGuiApplication Application(ArgumentCount, Arguments);
    if (!Options.FieldPicturePath.empty())
        SavePicture(Controller, false, Options.FieldPicturePath);
    if (!Options.GraphPicturePath.empty())
        SavePicture(Controller, true, Options.GraphPicturePath);
}

int Run(const TOptions& Options)
{
    TParams Settings;
    try {
        Settings = TParams::FromFile(Options.ParamsPath);
    } catch (const TMinebotsError& Error) {
        throw std::runtime_error(Options.ParamsPath + ": " + Error.what());
    }
    std::unique_ptr<std::ofstream> CsvFile;
    if (Options.CsvPath != "-")
        CsvFile = OpenOutput(Options.CsvPath);
    std::unique_ptr<std::ofstream> AgentsFile;
    if (!Options.AgentsPath.empty())
        AgentsFile = OpenOutput(Options.AgentsPath);
    for (const std::string& Path : {Options.FieldPicturePath, Options.GraphPicturePath})
        if (!Path.empty())
            OpenOutput(Path);

    const uint64_t Seed = Options.Seed.value_or(ClockSeed());
    if (!Options.Seed)
        std::cerr << ProgramName << ": seed " << Seed << " (repeat the run with --seed " << Seed << ")\n";

    TWorld World(Settings, Seed);
    TController& Controller = World.Controller;
    std::optional<TProgressLine> Progress;
    if (isatty(STDERR_FILENO))
        Progress.emplace(Options.Generations);
    std::ostream& Statistics = CsvFile ? *CsvFile : std::cout;
    TRunReport Report{Statistics, AgentsFile.get()};
    if (Progress)
        Report.Progress = [&](int32_t Generation, double BestSoFar) { Progress->Show(Generation, BestSoFar); };
    RunGenerations(Controller, Options.Generations, Report);
    Progress.reset();

    if (!Statistics.flush() || (AgentsFile && !AgentsFile->flush()))
        throw std::runtime_error("writing the CSV output failed");
    if (!Options.FieldPicturePath.empty() || !Options.GraphPicturePath.empty())
        SavePictures(Controller, Options);
    return 0;
}

}

int main(int argc, char** argv)
{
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
    try {
        App.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << App.help();
        return 0;
    } catch (const CLI::ParseError& Error) {
        std::cerr << ProgramName << ": " << Error.what() << " (see --help)\n";
        return 1;
    }

    try {
        return Run(Options);
    } catch (const std::exception& Error) {
        std::cout.flush();
        std::cerr << ProgramName << ": " << Error.what() << '\n';
        return 1;
    }
}
