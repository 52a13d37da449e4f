// The headless runner keeps a run: checkpoints, resuming them, and the best network.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "core/foundation/params.h"
#include "core/simulation/state_hash.h"
#include "io/checkpoint/best_network.h"
#include "io/checkpoint/checkpoint.h"
#include "io/checkpoint/json_file.h"
#include "io/checkpoint/network_file.h"
#include "io/experiments/run_record.h"
#include "io/files/input_file.h"
#include "io/files/settings_file.h"
#include "edited_state.h"
#include "io/runs/run.h"
#include "io/runs/run_keeper.h"
#include "process.h"

using ::testing::HasSubstr;

namespace {

const std::string Headless = MINEBOTS_HEADLESS;

using TValues = std::vector<std::pair<std::string, std::string>>;

// The shipped settings file with some values replaced.
std::string ShippedSettingsWith(const TValues& Values)
{
    // getline drops the line ends and the loop puts one back after each line. A key must stand at
    // the start of a line and be followed at once by '=', so iNumElite does not touch a longer key
    // that begins the same way. A key that the shipped file lacks changes nothing.
    std::istringstream Shipped(ReadFile(DefaultParamsPath()));
    std::string Result;
    for (std::string Line; std::getline(Shipped, Line);) {
        for (const auto& [Key, Value] : Values)
            if (Line.starts_with(Key + '='))
                Line = Key + '=' + Value;
        Result += Line + '\n';
    }
    return Result;
}

// The rows of a CSV text after its header.
std::string Body(const std::string& Csv)
{
    // A text without a line end comes back whole, since npos + 1 wraps round to 0.
    return Csv.substr(Csv.find('\n') + 1);
}

// Row Number (1 for the first after the header) of a CSV text.
std::string Row(const std::string& Csv, size_t Number)
{
    std::istringstream Lines(Csv);
    std::string Line;
    for (size_t i = 0; i <= Number && std::getline(Lines, Line); ++i) {}
    return Line;
}

// GoogleTest makes a new fixture object for each test, so each test works in a folder of its own
// and equal names such as run.json do not meet. Within one test the runs share that folder, and
// this is how one run hands its checkpoint to the next.
class KeepingTest : public ::testing::Test {
protected:
    // Runs the headless program to its end and gives back its status, output and errors. Tests
    // that must signal a program while it runs use TRunningProgram instead, and a memory limit is
    // passed to RunProgram directly.
    TProgramResult Run(const std::vector<std::string>& Arguments) const
    {
        std::vector<std::string> Command{Headless};
        Command.insert(Command.end(), Arguments.begin(), Arguments.end());
        return RunProgram(Command);
    }
    std::string Path(const std::string& Name) const { return (Folder / Name).string(); }

    TTemporaryDirectory Folder;
};

// Evaluates its argument once, so the program runs once, and shows the program's own errors on
// failure. ASSERT_EQ returns from the enclosing function: a failed run ends the test there, before
// later steps read files it did not write. It therefore fits only where a plain return is allowed,
// as in a test body.
#define EXPECT_SUCCESS(Result)                                                                                                   \
    do {                                                                                                                         \
        const TProgramResult Outcome = Result;                                                                                   \
        ASSERT_EQ(Outcome.Status, 0) << Outcome.Errors;                                                                          \
    } while (false)

}

// The first run's files plus the resumed files' rows are the straight run's files, and the state is the same.
TEST_F(KeepingTest, ASplitRunEqualsTheStraightRun)
{
    // Before and After are the generations on either side of the split, so the straight runs take
    // 4 and 5. In the second case 3 x 2 = 6 elite copies leave one place in a population of 7.
    const struct {
        const char* Name;
        TValues Values;
        int Before;
        int After;
    } Cases[] = {
        {"shipped", {}, 2, 2},
        {"odd population, elite 3 x 2, no hidden layer",
            {{"iNumSweepers", "7"}, {"iNumElite", "3"}, {"iNumCopiesElite", "2"}, {"iNumHidden", "0"}}, 3, 2},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        WriteFile(Folder / "Params.ini", ShippedSettingsWith(Case.Values));
        // These are the options that a resumed run may take too. The settings file and the seed
        // stay apart in Start, because --params and --seed exclude --resume: the second part has
        // to get both from the checkpoint.
        const auto Part = [&](const std::string& Name, int Generations) {
            return std::vector<std::string>{"--generations", std::to_string(Generations), "--csv", Path(Name + ".csv"),
                "--agents", Path(Name + "_agents.csv")};
        };
        const std::vector<std::string> Start{"--params", Path("Params.ini"), "--seed", "9"};

        std::vector<std::string> Straight = Start;
        std::ranges::copy(Part("straight", Case.Before + Case.After), std::back_inserter(Straight));
        Straight.insert(Straight.end(), {"--checkpoint", Path("straight.json")});
        EXPECT_SUCCESS(Run(Straight));
        std::vector<std::string> First = Start;
        std::ranges::copy(Part("first", Case.Before), std::back_inserter(First));
        First.insert(First.end(), {"--checkpoint", Path("split.json")});
        EXPECT_SUCCESS(Run(First));
        std::vector<std::string> Second = Part("second", Case.After);
        // The second part reads and replaces the same file, so split.json ends up at generation
        // Before + After, as straight.json does.
        Second.insert(Second.end(), {"--resume", Path("split.json"), "--checkpoint", Path("split.json")});
        EXPECT_SUCCESS(Run(Second));

        // The resumed run writes a header of its own, which Body takes off. For the shipped case
        // the first file gives the header with generations 1 and 2, the second adds generations 3
        // and 4, and together they must be the straight run's bytes.
        for (const std::string Kind : {".csv", "_agents.csv"})
            EXPECT_EQ(ReadFile(Folder / ("first" + Kind)) + Body(ReadFile(Folder / ("second" + Kind))),
                ReadFile(Folder / ("straight" + Kind)))
                << Kind;
        // Equal bytes show that the split left no trace in the file itself; the hashes on the next
        // line compare the states that loading the two files builds.
        EXPECT_EQ(ReadFile(Folder / "split.json"), ReadFile(Folder / "straight.json"));
        EXPECT_EQ(StateHash(*LoadCheckpoint(Folder / "split.json")), StateHash(*LoadCheckpoint(Folder / "straight.json")));
    }
}

// A kill at any moment leaves the last checkpoint whole; each survivor goes on, in place, as the straight run.
TEST_F(KeepingTest, ACheckpointSurvivesKillsAtRandomMoments)
{
    WriteFile(Folder / "Params.ini", ShippedSettingsWith({{"iNumSweepers", "8"}, {"iNumMines", "10"}, {"iNumTicks", "50"}}));
    const std::string Checkpoint = Path("run.json");
    // What one kill left: the generations its checkpoint had completed, and the two CSV rows that
    // a run resumed from it wrote next.
    struct TSurvivor {
        int32_t Generations;
        std::string Rows;
    };
    std::vector<TSurvivor> Survivors;
    // The fixed seed repeats the same delays with the same library, but how far a child gets
    // within a delay still depends on the machine.
    std::mt19937 Moments(20261222);
    for (int Kill = 0; Kill < 20; ++Kill) {
        {
            // The first child starts from the settings file, and the later ones go on from the
            // checkpoint the last kill left. The 100000 generations keep a child busy until the
            // kill; one that ended by itself would fail the status check below.
            TRunningProgram Child(std::filesystem::exists(Checkpoint)
                    ? std::vector<std::string>{Headless, "--resume", Checkpoint, "--checkpoint", Checkpoint, "--generations",
                        "100000", "--csv", "/dev/null"}
                    : std::vector<std::string>{Headless, "--params", Path("Params.ini"), "--seed", "4", "--checkpoint",
                        Checkpoint, "--generations", "100000", "--csv", "/dev/null"});
            // For the first child this waits until there is a checkpoint to test. From the second
            // kill on the file is already there, so the wait can end at once and the kill may also
            // land while the child is still starting or loading.
            WaitFor(Child, [&] { return std::filesystem::exists(Checkpoint); });
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 30000)(Moments)));
            Child.Signal(SIGKILL);
            // A program ended by a signal is reported as 128 plus the signal's number, as a shell
            // does: 137 for SIGKILL.
            ASSERT_EQ(Child.Wait().Status, 128 + SIGKILL);
        }
        SCOPED_TRACE("kill " + std::to_string(Kill + 1));
        std::unique_ptr<minebots::detail::World> Survivor;
        ASSERT_NO_THROW(Survivor = LoadCheckpoint(Checkpoint));
        // Without --checkpoint this run leaves the file alone, so the next child goes on from
        // exactly what the kill left and not from two generations later.
        const TProgramResult Resumed = Run({"--resume", Checkpoint, "--generations", "2"});
        ASSERT_EQ(Resumed.Status, 0) << Resumed.Errors;
        Survivors.push_back({Survivor->Controller.GetGenerations(), Body(Resumed.Output)});
    }
    // The straight run goes as far as the furthest survivor: on a starved machine that is not far.
    const int32_t Furthest = std::ranges::max(Survivors, {}, &TSurvivor::Generations).Generations;
    // Two more generations give the furthest survivor its two rows as well. A survivor at
    // generation 40 is compared with rows 41 and 42 of this output. One straight run serves all
    // the kills, since they share its settings and seed.
    const TProgramResult Straight
        = Run({"--params", Path("Params.ini"), "--seed", "4", "--generations", std::to_string(Furthest + 2)});
    ASSERT_EQ(Straight.Status, 0) << Straight.Errors;
    for (size_t Kill = 0; Kill < Survivors.size(); ++Kill)
        EXPECT_EQ(Survivors[Kill].Rows,
            Row(Straight.Output, Survivors[Kill].Generations + 1) + '\n' + Row(Straight.Output, Survivors[Kill].Generations + 2)
                + '\n')
            << "kill " << Kill + 1 << ", generation " << Survivors[Kill].Generations;
}

// Works out the expected winner from the per-sweeper CSV alone and compares it with the saved
// file, so the two outputs of one run check each other.
TEST_F(KeepingTest, TheBestNetworkIsTheFirstOfTheHighestFitnessBeforeBreeding)
{
    EXPECT_SUCCESS(Run({"--seed", "5", "--generations", "3", "--agents", Path("agents.csv"), "--save-best", Path("best.json")}));
    const nlohmann::ordered_json Best = ReadJsonFile(Folder / "best.json", CheckpointFileLimit);
    // Starts below zero so that a sweeper with fitness 0 can still win.
    double Highest = -1;
    int Sweeper = -1;
    std::istringstream Agents(Body(ReadFile(Folder / "agents.csv")));
    for (std::string Line; std::getline(Agents, Line);) {
        std::istringstream Fields(Line);
        std::vector<std::string> Cells;
        for (std::string Cell; std::getline(Fields, Cell, ',');)
            Cells.push_back(Cell);
        // Of the cells used here, 0 is the generation, 1 the sweeper and 5 the fitness. Only rows
        // of generation 3, the last one run, take part. The strict comparison keeps the first
        // sweeper among equals: with 4, 7, 7 the second row wins and the third does not replace
        // it.
        if (Cells[0] == "3" && std::stod(Cells[5]) > Highest) {
            Highest = std::stod(Cells[5]);
            Sweeper = std::stoi(Cells[1]);
        }
    }
    EXPECT_EQ(Best["format"], "minebots-network");
    EXPECT_EQ(Best["generation"], 3);
    EXPECT_EQ(Best["sweeper"], Sweeper);
    // The comparison is exact, so the CSV and the JSON file must both write the fitness such that
    // it reads back as the same double.
    EXPECT_EQ(Best["fitness"], Highest);
    EXPECT_EQ(Best["weights"].size(), 44u);
    EXPECT_EQ(Best["settings"]["iNeuronsPerHiddenLayer"], 6);
}

// The expected message also selects the expected status: one that starts with "--" is about the
// options and gives 2, one that starts with a path is about a file and gives 1. The first four
// cases name bad.json too, yet must complain of the options, so the options are checked before the
// checkpoint is read.
TEST_F(KeepingTest, WrongUsesAreOneLineAndABadCheckpointOverwritesNothing)
{
    WriteFile(Folder / "bad.json", "{\"format\": \"minebots-checkpoint\", \"version\": 7}");
    // The last case names this file as its CSV output. If the program opened its outputs before it
    // had accepted the checkpoint, this text would be gone.
    WriteFile(Folder / "out.csv", "kept");
    const std::pair<std::vector<std::string>, std::string> Cases[] = {
        {{"--resume", Path("bad.json"), "--seed", "1"}, "--seed excludes --resume"},
        {{"--resume", Path("bad.json"), "--params", Path("Params.ini")}, "--params excludes --resume"},
        {{"--resume", Path("bad.json"), "--set", "iNumTicks=5"}, "--set excludes --resume"},
        {{"--resume", Path("bad.json"), "--seeds", "1-2", "--out", Path("batch")}, "--seeds excludes --resume"},
        {{"--checkpoint-every", "2"}, "--checkpoint-every requires --checkpoint"},
        {{"--checkpoint", Path("c.json"), "--checkpoint-every", "0"}, "--checkpoint-every"},
        {{"--save-best", Path("best.json"), "--generations", "0"}, "--save-best needs at least one generation to run"},
        {{"--export-onnx", Path("best.onnx"), "--generations", "0"}, "--export-onnx needs at least one generation to run"},
        {{"--export-page", Path("best.html"), "--generations", "0"}, "--export-page needs at least one generation to run"},
        {{"--resume", Path("bad.json"), "--checkpoint", Path("bad.json"), "--csv", Path("out.csv")},
            Path("bad.json") + ": checkpoint version 7 is newer than this program reads (4)"},
    };
    for (const auto& [Arguments, Message] : Cases) {
        const TProgramResult Result = Run(Arguments);
        EXPECT_EQ(Result.Status, Message.starts_with("--") ? 2 : 1) << "2 for a wrong use, 1 for a bad file";
        EXPECT_THAT(Result.Errors, HasSubstr(Message));
        // One line end means one line: neither a usage text nor a second error may follow the
        // message.
        EXPECT_EQ(std::ranges::count(Result.Errors, '\n'), 1) << Result.Errors;
    }
    // bad.json was both the input and the --checkpoint output of the last case, so a refused
    // checkpoint must not be replaced by a new one either.
    EXPECT_EQ(ReadFile(Folder / "bad.json"), "{\"format\": \"minebots-checkpoint\", \"version\": 7}");
    EXPECT_EQ(ReadFile(Folder / "out.csv"), "kept");
    EXPECT_FALSE(std::filesystem::exists(Folder / "c.json"));
}

// The page of --export-page carries the champion that --save-best keeps, beside the run's settings and
// seed, also after resuming its checkpoint; a program built before the site says how to build it and runs nothing.
TEST_F(KeepingTest, ThePageToPassOnCarriesTheChampionOrSaysHowToBuildIt)
{
    // The status is looked at in the branches below, because the same command must succeed or fail
    // depending on whether the page was built in.
    const TProgramResult Result = Run({"--seed", "5", "--generations", "2", "--set", "iNumTicks=100", "--csv", Path("run.csv"),
        "--checkpoint", Path("run.json"), "--save-best", Path("best.json"), "--export-page", Path("page.html")});
#if MINEBOTS_SINGLE_PAGE_BUILT
    ASSERT_EQ(Result.Status, 0) << Result.Errors;
    const std::string Page = ReadFile(Folder / "page.html");
    // Looks for the slot's text up to its closing tag only, since in the finished page the
    // champion's data stands between the opening and the closing tag and the whole slot would not
    // be found.
    const size_t Start = Page.find(ChampionPageSlot.substr(0, ChampionPageSlot.find("</script>")));
    ASSERT_NE(Start, std::string::npos);
    // The data begins after the '>' that ends the opening tag and runs to the next closing tag.
    const size_t Data = Page.find('>', Start) + 1;
    const nlohmann::ordered_json Champion = ParseJsonText(std::string_view(Page).substr(Data, Page.find("</script>", Data) - Data));
    EXPECT_EQ(Champion["seed"], "5");
    EXPECT_EQ(Champion["changes"]["iNumTicks"], "100");
    // dMaxTurnRate is listed although the command line sets only iNumTicks, so the changes hold
    // more than the values given with --set.
    EXPECT_EQ(Champion["changes"]["dMaxTurnRate"], "0.3");
    // The network is carried as one JSON string with the whole text of best.json, so it must match
    // byte for byte.
    EXPECT_EQ(Champion["network"], ReadFile(Folder / "best.json"));
    // With no generation to run, the champion, the settings and the seed can come only from the
    // checkpoint. A resumed run may therefore export with --generations 0, which is refused for a
    // new run that has no champion yet.
    EXPECT_SUCCESS(Run({"--resume", Path("run.json"), "--generations", "0", "--export-page", Path("resumed.html")}));
    EXPECT_EQ(ReadFile(Folder / "resumed.html"), Page);
#else
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Errors,
        "minebots-headless: --export-page: this program was built without its page; run scripts/build-web, then build it again\n");
    // The refusal has to come before any output is opened, so not even the CSV file, which has
    // nothing to do with the page, may exist.
    for (const char* Name : {"run.csv", "run.json", "best.json", "page.html"})
        EXPECT_FALSE(std::filesystem::exists(Folder / Name)) << Name;
#endif
}

// A JSON file of tiny containers would take twenty times its size in memory: it is refused in one line
// long before, also as a champion, not ended by the memory it ran out of.
TEST_F(KeepingTest, AFileOfManyTinyValuesIsRefusedInOneLine)
{
    // Writes 15,000,001 empty arrays in about 45 MB. The last one has no comma after it, so the
    // text is valid JSON and its size is the one ground for refusing it.
    std::string Empties = "[";
    for (int i = 0; i < 15000000; ++i)
        Empties += "[],";
    Empties += "[]]";
    WriteFile(Folder / "empties.json", Empties);
    for (const char* Option : {"--resume", "--population-from"}) {
        // At twenty times its size the parsed file would need about 900 MB, well above the 500
        // allowed here. A reader that built it all first would run out of memory and could not end
        // with status 1 and this message.
        const TProgramResult Result = RunProgram({Headless, Option, Path("empties.json")}, {.MemoryLimitMegabytes = 500});
        EXPECT_EQ(Result.Status, 1) << Result.Errors;
        EXPECT_THAT(Result.Errors, HasSubstr(Path("empties.json") + ": too large: it would take more than 16 MiB in memory"));
        EXPECT_EQ(std::ranges::count(Result.Errors, '\n'), 1) << Result.Errors;
    }
}

// Weights driven beyond a double's range cannot go into a checkpoint (JSON would write null for them):
// the run stops with an error instead of leaving one that cannot be read back.
TEST_F(KeepingTest, ARunWhoseStateCannotBeKeptFails)
{
    // The largest double is about 1.8e308, so two changes near 1e308 in the same direction already
    // carry a weight to infinity. Ten generations give room for that to happen.
    const TProgramResult Result = Run({"--seed", "1", "--generations", "10", "--set", "iNumTicks=100", "--set",
        "dMaxPerturbation=1e308", "--checkpoint", Path("run.json")});
    EXPECT_EQ(Result.Status, 1);
    // The message is checked in two pieces because the index of the genome and the weight between
    // them depends on the run.
    EXPECT_THAT(Result.Errors, HasSubstr("minebots-headless: cannot write " + Path("run.json")
                                   + ": the run's state cannot be kept: genomes["));
    EXPECT_THAT(Result.Errors, HasSubstr(" is inf, which a JSON file cannot hold"));
    EXPECT_EQ(std::ranges::count(Result.Errors, '\n'), 1) << Result.Errors;
}

// Only --checkpoint may replace the checkpoint a run goes on from; any other output is refused, also through a link.
TEST_F(KeepingTest, NoOtherOutputMayBeTheCheckpointItGoesOn)
{
    EXPECT_SUCCESS(Run({"--seed", "1", "--generations", "1", "--set", "iNumTicks=20", "--checkpoint", Path("run.json")}));
    // The link has another name but leads to the same file, so comparing the paths as text would
    // not notice the clash.
    std::filesystem::create_symlink(Folder / "run.json", Folder / "link.json");
    const std::string Kept = ReadFile(Folder / "run.json");
    for (const char* Option : {"--csv", "--agents", "--png-field", "--png-graph", "--save-best"})
        for (const char* Name : {"run.json", "link.json"}) {
            // An output opened for writing would empty the checkpoint, so the clash must be found
            // first. The file is compared after each of the ten combinations, which also keeps it
            // fit for the next one.
            const TProgramResult Result = Run({"--resume", Path("run.json"), "--generations", "1", Option, Path(Name)});
            EXPECT_EQ(Result.Status, 1) << Option << ' ' << Name;
            EXPECT_THAT(Result.Errors,
                HasSubstr("--resume " + Path("run.json") + " and " + Option + " " + Path(Name) + " are the same file"));
            EXPECT_EQ(ReadFile(Folder / "run.json"), Kept) << Option << ' ' << Name;
        }
    // Through the link the checkpoint may be replaced. The generations are then read from
    // run.json, not from link.json: 1 + 1 = 2 there shows that the write reached the file behind
    // the link and did not put a new file in the link's place.
    EXPECT_SUCCESS(Run({"--resume", Path("run.json"), "--generations", "1", "--checkpoint", Path("link.json")}));
    EXPECT_EQ(LoadCheckpoint(Folder / "run.json")->Controller.GetGenerations(), 2) << "going on in place";
}

// A second run given a checkpoint that a run is writing is refused before it empties its own files.
TEST_F(KeepingTest, TwoRunsCannotShareACheckpoint)
{
    // Runs long enough to be still at work while the second run tries the same checkpoint.
    TRunningProgram First({Headless, "--seed", "1", "--generations", "100000", "--set", "iNumTicks=20", "--checkpoint",
        Path("run.json"), "--csv", Path("first.csv")});
    // Once the checkpoint exists, the first run is known to be writing it; a second run started
    // earlier might come first and not be refused.
    WaitFor(First, [&] { return std::filesystem::exists(Folder / "run.json"); });
    // Stands for the results of an earlier run: opening the CSV before the checkpoint is claimed
    // would empty it.
    WriteFile(Folder / "second.csv", "kept");
    const TProgramResult Second
        = Run({"--seed", "2", "--generations", "1", "--checkpoint", Path("run.json"), "--csv", Path("second.csv")});
    EXPECT_EQ(Second.Status, 1);
    EXPECT_EQ(Second.Errors, "minebots-headless: cannot write " + Path("run.json") + ": another run is writing it\n");
    EXPECT_EQ(ReadFile(Folder / "second.csv"), "kept");
    First.Signal(SIGTERM);
    EXPECT_EQ(First.Wait().Status, 128 + SIGTERM);
    // The stopped run has let go of the checkpoint, so another may now both read and replace it.
    // This run ends normally, and the lock file must be gone after it as well.
    EXPECT_SUCCESS(Run({"--resume", Path("run.json"), "--generations", "1", "--checkpoint", Path("run.json")}));
    EXPECT_FALSE(std::filesystem::exists(Folder / ".run.json.lock")) << "a run that ends lets go of its lock";
}

// Drives the keeper by hand, without a program, so that the folder can be looked at between one
// generation and the next.
TEST_F(KeepingTest, CheckpointsAtGenerationsDivisibleByTheirIntervalAndAtTheEnd)
{
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    Settings.iNumTicks = 5;
    minebots::detail::World World(Settings, 1);
    TKeepOptions Keep;
    Keep.CheckpointPath = Path("run.json");
    Keep.CheckpointEvery = 3;
    minebots::detail::RunKeeper Keeper(World, Keep);
    for (int32_t Generation = 1; Generation <= 4; ++Generation) {
        // The ticks stand at 0 both before a generation and after its breeding. The first Update
        // must therefore come before the test, or the loop would stop without running anything.
        do
            World.Controller.Update();
        while (World.Controller.GetTicks() != 0);
        Keeper.AfterBreeding(Generation);
        // Flush stands between the generation and the look at the folder, so the result does not
        // depend on how soon the file is written.
        Keeper.Flush();
        EXPECT_EQ(std::filesystem::exists(Folder / "run.json"), Generation == 3) << Generation;
        // Removing the file each time lets the check show what this generation wrote: at 4 the
        // checkpoint of 3 would otherwise still be there. Where there is no file, remove does
        // nothing.
        std::filesystem::remove(Folder / "run.json");
    }
    // Generation 4 is not divisible by 3 and the folder holds no checkpoint at this point, so the
    // file found next comes from Finish.
    Keeper.Finish();
    EXPECT_TRUE(std::filesystem::exists(Folder / "run.json"));
}

TEST_F(KeepingTest, AmongEqualFitnessTheFirstSweeperIsTheBest)
{
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    Settings.iNumTicks = 5;
    minebots::detail::World World(Settings, 1);
    // Stops at the end of the generation but before breeding, while the fitness values can still
    // be changed and the genomes are still those that earned them.
    while (!World.Controller.AtGenerationEnd())
        World.Controller.Update();
    // Sweepers 4 and 9 tie at 3 and the others get 1, so the result depends on the order alone:
    // counted from 0, the winner has to be 4.
    EditState(World.Controller, [](TControllerState& State) {
        for (size_t i = 0; i < State.Sweepers.size(); ++i)
            State.Sweepers[i].Fitness = i == 4 || i == 9 ? 3 : 1;
    });
    const std::span<const double> Weights = World.Controller.GetGA().Population.GetGenome(4).Weights.Values();
    // Copies the numbers, because the span only looks into the population, which the next Update
    // breeds anew.
    const std::vector<double> BeforeBreeding(Weights.begin(), Weights.end());
    TKeepOptions Keep;
    Keep.BestNetworkPath = Path("best.json");
    // The keeper must be there before the Update that breeds. Nothing else is called between that
    // Update and Finish, so this is where it has to get hold of the best network; later the genome
    // would be gone.
    minebots::detail::RunKeeper Keeper(World, Keep);
    World.Controller.Update();
    Keeper.Finish();
    const nlohmann::ordered_json Best = ReadJsonFile(Folder / "best.json", CheckpointFileLimit);
    EXPECT_EQ(Best["sweeper"], 4);
    EXPECT_EQ(Best["generation"], 1);
    EXPECT_EQ(Best["fitness"], 3.0);
    EXPECT_EQ(Best["settings"]["dBias"], -1.0);
    // Equality with the copy shows that the weights were taken before breeding and came through
    // the file unchanged.
    EXPECT_EQ(Best["weights"].get<std::vector<double>>(), BeforeBreeding);
}

// A stop between two frames keeps that frame, over the checkpoint of the last generation end; the rows end with that generation.
TEST_F(KeepingTest, AStopInsideAGenerationKeepsThatFrame)
{
    // Runs the same loop as a reported run, but picks the exact frame of the stop, which a signal
    // from outside could not do.
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    Settings.iNumTicks = 20;
    minebots::detail::World World(Settings, 6);
    TKeepOptions Keep;
    Keep.CheckpointPath = Path("run.json");
    minebots::detail::RunKeeper Keeper(World, Keep);
    TRowText Statistics;
    TRunReport Report{Statistics};
    // Passes each finished generation on to the keeper, which writes the checkpoints of the
    // generation ends that the later stop must replace.
    Report.AfterBreeding = [&](int32_t Generation) { Keeper.AfterBreeding(Generation); };
    // Asks to stop 7 ticks into the third generation, when two are complete. Five generations were
    // asked for, and RunWithReport must return the two that it finished.
    Report.StopRequested = [&] { return World.Controller.GetGenerations() == 2 && World.Controller.GetTicks() == 7; };
    EXPECT_EQ(RunWithReport(World.Controller, 5, Report), 2);
    Keeper.Finish();
    const std::unique_ptr<minebots::detail::World> Kept = LoadCheckpoint(Folder / "run.json");
    EXPECT_EQ(Kept->Controller.GetGenerations(), 2);
    EXPECT_EQ(Kept->Controller.GetTicks(), 7);
    // The world has not moved since the stop, so its hash is the expected one. The generation and
    // tick checks before it tell at a glance where a wrong checkpoint stands.
    EXPECT_EQ(StateHash(*Kept), StateHash(World));
    // Three line ends are the header and the rows of generations 1 and 2; the third generation,
    // cut short, must leave no row.
    EXPECT_EQ(std::ranges::count(Statistics.Text, '\n'), 3) << Statistics.Text;
}

// The progress shows the best of every generation so far, also of those run before the run went on.
TEST_F(KeepingTest, TheProgressShowsTheBestOfTheWholeRunSoFar)
{
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    Settings.iNumTicks = 200;
    // This world gives the best values of eight generations from which the expected progress is
    // worked out. A second world with the same settings and seed then runs the same eight in two
    // parts.
    minebots::detail::World Straight(Settings, 3);
    TRowText Rows;
    TRunReport Report{Rows};
    RunWithReport(Straight.Controller, 8, Report);
    const std::span<const double> Bests = Straight.Controller.GetBestHistory().Values();
    std::vector<double> Expected;
    // Builds the running maximum, starting from 0: bests of 3, 5, 4 give 3, 5, 5.
    for (const double Best : Bests)
        Expected.push_back(std::max(Expected.empty() ? 0.0 : Expected.back(), Best));
    // The run goes on at a generation whose best falls below an earlier one.
    size_t Split = 1;
    // Finds the first generation whose best is lower than the maximum before it. With bests of 3,
    // 5, 4 Split becomes 2: two generations run first, and the resumed part opens with the 4,
    // where the progress must still show 5. A progress that started afresh would show 4 there.
    while (Split < Bests.size() && Bests[Split] >= Expected[Split - 1])
        ++Split;
    // If the bests never fell, the two parts would look right even with a forgotten maximum and
    // the test would prove nothing. A change to the simulation that ends here calls for another
    // seed or more generations.
    ASSERT_LT(Split, Bests.size());

    minebots::detail::World World(Settings, 3);
    std::vector<double> Shown;
    Report.Progress = [&](int32_t, double BestSoFar) { Shown.push_back(BestSoFar); };
    RunWithReport(World.Controller, static_cast<int32_t>(Split), Report);
    // The second part goes on with the same text, so its rows need no new header. The number
    // passed next is that of the generations still to run, not the final one.
    Report.Headers = false;
    RunWithReport(World.Controller, static_cast<int32_t>(Bests.size() - Split), Report);
    // Shown collects the values of both parts, so it must have one entry for each of the eight
    // generations, in order.
    EXPECT_EQ(Shown, Expected);
}

// SIGTERM stops the run wherever it lands, also right after a generation end; its checkpoint holds that moment, the files
// end with the last whole generation, and the run goes on from there.
TEST_F(KeepingTest, ARunStoppedByASignalGoesOnFromWhereItStood)
{
    WriteFile(Folder / "Params.ini", ShippedSettingsWith({{"iNumSweepers", "8"}, {"iNumMines", "10"}, {"iNumTicks", "400"}}));
    // Only the stop writes the checkpoint. The run is far longer than a starved test could take to stop it.
    TRunningProgram Child({Headless, "--params", Path("Params.ini"), "--seed", "6", "--generations", "100000000", "--checkpoint",
        Path("run.json"), "--checkpoint-every", "1000000000", "--csv", Path("first.csv")});
    // Three line ends mean the header and two whole rows, so the signal comes when there are
    // finished generations to compare.
    WaitFor(Child, [&] { return std::ranges::count(ReadFile(Folder / "first.csv"), '\n') >= 3; });
    Child.Signal(SIGTERM);
    const TProgramResult Stopped = Child.Wait();
    ASSERT_EQ(Stopped.Status, 128 + SIGTERM) << Stopped.Errors;

    const std::unique_ptr<minebots::detail::World> Kept = LoadCheckpoint(Folder / "run.json");
    // How far the run came is not known beforehand, so the checkpoint tells how long the straight
    // run must be: two generations further, for the rows of the resumed run.
    const int32_t Generations = Kept->Controller.GetGenerations();
    const TProgramResult Straight
        = Run({"--params", Path("Params.ini"), "--seed", "6", "--generations", std::to_string(Generations + 2)});
    ASSERT_EQ(Straight.Status, 0) << Straight.Errors;
    // Cuts the straight output just before the row of the next generation. With 5 generations
    // complete, the stopped run's file must be the header and rows 1 to 5, with nothing of the
    // sixth.
    EXPECT_EQ(
        ReadFile(Folder / "first.csv"), Straight.Output.substr(0, Straight.Output.find(Row(Straight.Output, Generations + 1))));
    // The first row to come belongs to the generation the signal broke into. It matches the
    // straight run only if the checkpoint kept the frames already played and the state of the
    // random draws.
    const TProgramResult Resumed = Run({"--resume", Path("run.json"), "--generations", "2"});
    ASSERT_EQ(Resumed.Status, 0) << Resumed.Errors;
    EXPECT_EQ(Body(Resumed.Output), Row(Straight.Output, Generations + 1) + '\n' + Row(Straight.Output, Generations + 2) + '\n');
}

// A checkpoint of either program opens in the other: the headless runner's in the window, whose autosave goes on headless.
TEST_F(KeepingTest, TheWindowGoesOnFromTheRunnersCheckpointAndBack)
{
    WriteFile(Folder / "Params.ini", ShippedSettingsWith({{"iNumTicks", "20"}}));
    // Sixty generations are the reach of this test: the window must be killed before it has saved
    // generation 60, or the row compared at the end would be empty.
    const TProgramResult Straight = Run({"--params", Path("Params.ini"), "--seed", "8", "--generations", "60"});
    ASSERT_EQ(Straight.Status, 0) << Straight.Errors;
    EXPECT_SUCCESS(
        Run({"--params", Path("Params.ini"), "--seed", "8", "--generations", "2", "--checkpoint", Path("runner.json")}));
    {
        // The block ends the window before its file is read. It is killed the moment an autosave
        // appears, so it gets no chance to write a last checkpoint on the way out.
        TRunningProgram Window({MINEBOTS_WINDOW, "--resume", Path("runner.json"), "--checkpoint", Path("window.json")});
        WaitFor(Window, [&] { return std::filesystem::exists(Folder / "window.json"); });
        Window.Signal(SIGKILL);
        Window.Wait();
    }
    const std::unique_ptr<minebots::detail::World> Saved = LoadCheckpoint(Folder / "window.json");
    const int32_t Generations = Saved->Controller.GetGenerations();
    // The runner stopped at generation 2, so a higher count shows that the window went on with the
    // run and did not merely save what it had loaded.
    EXPECT_GT(Generations, 2);
    const TProgramResult Resumed = Run({"--resume", Path("window.json"), "--generations", "1"});
    ASSERT_EQ(Resumed.Status, 0) << Resumed.Errors;
    // Generation by generation the row now comes from three programs in turn: runner, window,
    // runner. It must still be the row of the run that was never interrupted.
    EXPECT_EQ(Body(Resumed.Output), Row(Straight.Output, Generations + 1) + '\n');
}

// A signal closes the window as the headless runner stops: the autosave finishes its write and leaves nothing behind.
TEST_F(KeepingTest, TheWindowStopsCleanlyOnASignal)
{
    WriteFile(Folder / "Params.ini", ShippedSettingsWith({{"iNumTicks", "20"}}));
    for (const int Signal : {SIGINT, SIGTERM}) {
        // Each signal gets its own checkpoint name; with a shared one the second wait would end at
        // once on the file the first window left.
        const std::string Checkpoint = Path("window" + std::to_string(Signal) + ".json");
        TRunningProgram Window({MINEBOTS_WINDOW, "--params", Path("Params.ini"), "--seed", "3", "--checkpoint", Checkpoint});
        WaitFor(Window, [&] { return std::filesystem::exists(Checkpoint); });
        Window.Signal(Signal);
        // Unlike SIGKILL, these signals let the window finish, so it must name the signal on its
        // error output as well as give 128 plus its number: 130 for SIGINT, 143 for SIGTERM.
        const TProgramResult Stopped = Window.Wait();
        EXPECT_EQ(Stopped.Status, 128 + Signal) << Stopped.Errors;
        EXPECT_THAT(Stopped.Errors, HasSubstr("minebots: stopped by " + std::string(Signal == SIGINT ? "SIGINT" : "SIGTERM")));
        EXPECT_GE(LoadCheckpoint(Checkpoint)->Controller.GetGenerations(), 1);
    }
    // Helper files such as the lock .run.json.lock begin with a dot, so no name of that kind may
    // remain once both windows have ended.
    for (const auto& Entry : std::filesystem::directory_iterator(Folder.Path()))
        EXPECT_FALSE(Entry.path().filename().string().starts_with(".")) << Entry.path() << " is left behind";
}

TEST_F(KeepingTest, TheWindowRefusesABadCheckpointInOneLine)
{
    // The text lacks its closing brace. The whole error output is compared, so the window must say
    // it in one line, under its own name, just as the JSON reader words it.
    WriteFile(Folder / "bad.json", "{\"format\": \"minebots-checkpoint\"");
    const TProgramResult Result = RunProgram({MINEBOTS_WINDOW, "--resume", Path("bad.json")});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(
        Result.Errors, "minebots: " + Path("bad.json") + ": the file is truncated: it ends in the middle of the JSON text\n");
}

namespace {

TEST_F(KeepingTest, ABestNetworkOrACheckpointBreedsTheFirstGenerationOfARun)
{
    EXPECT_SUCCESS(Run({"--seed", "1", "--generations", "20", "--save-best", Path("best.json"), "--checkpoint", Path("run.json"),
        "--csv", Path("first.csv")}));
    // The list ends with the option that still needs its value, so RunFrom has only to add the
    // file.
    const std::vector<std::string> From = {"--seed", "2", "--generations", "3", "--population-from"};
    const auto RunFrom = [&](const std::string& File) {
        std::vector<std::string> Arguments = From;
        Arguments.push_back(Path(File));
        return Run(Arguments);
    };
    const TProgramResult FromBest = RunFrom("best.json");
    ASSERT_EQ(FromBest.Status, 0) << FromBest.Errors;
    // Bred from the same network with the same seed, a second run must repeat the first; without
    // that, the comparison with the checkpoint below would mean nothing.
    EXPECT_EQ(RunFrom("best.json").Output, FromBest.Output) << "the draws are the seed's";
    // The checkpoint's best network is the one that --save-best kept of the same generation.
    EXPECT_EQ(RunFrom("run.json").Output, FromBest.Output);
    // An evolved network hunts from the first generation on, as a random population does not.
    const TProgramResult Fresh = Run({"--seed", "2", "--generations", "3"});
    // The row starts with "1,", so substr(2) leaves the second column at the front and stod stops
    // at the comma after it. A row such as 1,12.5,30 gives 12.5. This holds for generations of one
    // digit only.
    EXPECT_GT(std::stod(Row(FromBest.Output, 1).substr(2)), std::stod(Row(Fresh.Output, 1).substr(2)));

    // A checkpoint can be written before any generation has run, but it then has no best network
    // to breed from.
    EXPECT_SUCCESS(Run({"--seed", "1", "--generations", "0", "--checkpoint", Path("none.json")}));
    nlohmann::ordered_json Unrunnable = ReadJsonFile(Folder / "best.json", CheckpointFileLimit);
    // Only this setting is changed, so the file is otherwise a network that was just accepted, and
    // the refusal can be laid to the zero.
    Unrunnable["settings"]["dActivationResponse"] = 0;
    WriteJsonFile(Folder / "unrunnable.json", Unrunnable, CheckpointFileLimit);
    // These options are well formed and fail on what the files hold, so the status is 1, not the 2
    // of a wrong use. The first case also requires the message to give the option that makes the
    // run fit the network.
    const struct {
        std::vector<std::string> Arguments;
        const char* Says;
    } Refused[] = {
        {{"--population-from", Path("best.json"), "--set", "dBias=1"},
            "the network has dBias -1, the run 1 (--set dBias=-1 runs it)"},
        {{"--population-from", Path("first.csv")}, "first.csv: not JSON"},
        {{"--population-from", Path("none.json")}, "none.json: the checkpoint has not completed a generation"},
        {{"--population-from", Path("unrunnable.json")},
            "unrunnable.json: settings.dActivationResponse is 0, by which the network's sigmoid cannot divide"},
    };
    for (const auto& Case : Refused) {
        const TProgramResult Result = Run(Case.Arguments);
        EXPECT_EQ(Result.Status, 1) << Case.Says;
        EXPECT_THAT(Result.Errors, HasSubstr(Case.Says));
    }
}

// Without an elite copy, a checkpoint at a generation's end still holds that generation's best; an older
// checkpoint, which could only hold it in an elite copy, is refused as a champion.
TEST_F(KeepingTest, ACheckpointWithoutAnEliteHoldsItsGenerationsBest)
{
    for (const char* Elite : {"iNumElite=0", "iNumElite=1"}) {
        EXPECT_SUCCESS(Run({"--seed", "1", "--generations", "4", "--set", Elite, "--save-best", Path("best.json"), "--checkpoint",
            Path("run.json")}));
        const auto RunFrom = [&](const std::string& File) {
            // The new run takes the same elite setting as the run that made the files. The two
            // calls then differ in the file alone, and equal output means that both files gave the
            // same network.
            return Run({"--seed", "2", "--generations", "2", "--set", Elite, "--population-from", Path(File)});
        };
        const TProgramResult FromBest = RunFrom("best.json");
        ASSERT_EQ(FromBest.Status, 0) << FromBest.Errors;
        EXPECT_EQ(RunFrom("run.json").Output, FromBest.Output) << Elite;
    }
    // run.json is left from the last turn of the loop, with iNumElite=1. Taking out its best
    // network and setting version 1 makes an older checkpoint of it, in which an elite copy would
    // be the one place left to find the best.
    nlohmann::ordered_json Older = ReadJsonFile(Folder / "run.json", CheckpointFileLimit);
    EXPECT_EQ(Older["version"], 2);
    Older.erase("best");
    Older["version"] = 1;
    WriteJsonFile(Folder / "older.json", Older, CheckpointFileLimit);
    // Sets iNumElite=1 as in that checkpoint, so the settings agree and the refusal is about the
    // champion that cannot be found.
    const TProgramResult Refused = Run({"--seed", "2", "--set", "iNumElite=1", "--population-from", Path("older.json")});
    EXPECT_EQ(Refused.Status, 1);
    EXPECT_THAT(Refused.Errors, HasSubstr("older.json: the checkpoint holds no copy of its generation's best"));
}

// The champion in either program: every sweeper plays its network, round after round, without
// breeding, and the headless runner writes the rounds that the window records.
TEST_F(KeepingTest, BothProgramsWatchAChampionWithoutBreeding)
{
    WriteFile(Folder / "Params.ini", ShippedSettingsWith({{"iNumTicks", "20"}}));
    EXPECT_SUCCESS(Run({"--params", Path("Params.ini"), "--seed", "1", "--generations", "5", "--save-best", Path("best.json")}));
    const TNetworkFile Champion = ReadNetworkFile(Folder / "best.json");
    // Compares the weights exactly. Breeding with mutation would shift them, so a population still
    // equal to the champion after several rounds shows that none took place.
    const auto ExpectChampionEverywhere = [&](const TController& Controller) {
        for (int32_t i = 0; i < Controller.GetSweeperCount(); ++i)
            EXPECT_EQ(Controller.GetGA().Population.GetGenome(i).Weights, Champion.Weights) << "genome " << i;
    };
    // Both programs get the same settings, seed and champion, which is what makes their rounds
    // comparable row by row.
    const std::vector<std::string> Watch = {"--params", Path("Params.ini"), "--seed", "3", "--watch", Path("best.json")};

    std::vector<std::string> Rounds3 = Watch;
    Rounds3.insert(Rounds3.end(), {"--generations", "3", "--checkpoint", Path("headless.json")});
    const TProgramResult Rounds = Run(Rounds3);
    ASSERT_EQ(Rounds.Status, 0) << Rounds.Errors;
    ExpectChampionEverywhere(LoadCheckpoint(Folder / "headless.json")->Controller);

    // Filled by the wait below and used after the window is gone, so it is declared outside the
    // block.
    std::unique_ptr<minebots::detail::World> Watched;
    {
        std::vector<std::string> Window = {MINEBOTS_WINDOW};
        Window.insert(Window.end(), Watch.begin(), Watch.end());
        Window.insert(Window.end(), {"--checkpoint", Path("window.json")});
        TRunningProgram Program(Window);
        // Loads the checkpoint while the window may be replacing it, which works because the file
        // is whole at any moment. The last state loaded stays in Watched, so the file is not
        // needed again after the kill.
        WaitFor(Program, [&] {
            if (!std::filesystem::exists(Folder / "window.json"))
                return false;
            Watched = LoadCheckpoint(Folder / "window.json");
            return Watched->Controller.GetGenerations() >= 3;
        });
        Program.Signal(SIGKILL);
        Program.Wait();
    }
    // The wait can end without a loaded world, so this comes before the first use of the pointer.
    ASSERT_TRUE(Watched);
    ASSERT_GE(Watched->Controller.GetGenerations(), 3);
    ExpectChampionEverywhere(Watched->Controller);
    const std::string Csv = StatisticsText(Watched->Controller);
    // The window may have played more than three rounds before it was seen, so its table is cut at
    // the end of the third row. An empty result would mean that it has fewer.
    const std::optional<size_t> ThreeRows = RowsEnd(Csv, 3);
    ASSERT_TRUE(ThreeRows);
    EXPECT_EQ(Rounds.Output, Csv.substr(0, *ThreeRows));

    // Each of these options says in its own way what the run plays or goes on from, so together
    // with --watch it is a wrong use: status 2, with the clash named.
    for (const auto& Other : {std::vector<std::string>{"--population-from", Path("best.json")},
             std::vector<std::string>{"--resume", Path("headless.json")},
             std::vector<std::string>{"--seeds", "1-2", "--out", Path("out")}}) {
        std::vector<std::string> Arguments = {"--watch", Path("best.json")};
        Arguments.insert(Arguments.end(), Other.begin(), Other.end());
        const TProgramResult Refused = Run(Arguments);
        EXPECT_EQ(Refused.Status, 2) << Other[0];
        EXPECT_THAT(Refused.Errors, HasSubstr("excludes")) << Other[0];
    }
}

}
