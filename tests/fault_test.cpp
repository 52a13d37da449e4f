// Hostile inputs and faults as a careful user's scripts meet them: one table per rule, each case the real
// program under a deadline.
#include <algorithm>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <thread>

#include <gtest/gtest-spi.h>

#include "cli/stop_request.h"
#include "program_support.h"

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

using TPrepare = std::function<void(const fs::path& Folder)>;

const TPrepare Nothing = [](const fs::path&) {};

TPrepare Link(const char* Name, const char* Target)
{
    return [=](const fs::path& Run) { fs::create_symlink(Target, Run / Name); };
}

std::string SettingsWith(const std::string& Key, const std::string& Value)
{
    std::string Text = SmallSettings;
    const size_t Start = Text.find(Key + "=") + Key.size() + 1;
    return Text.replace(Start, Text.find('\n', Start) - Start, Value);
}

std::vector<std::string> FileNames(const fs::path& Folder)
{
    std::vector<std::string> Names;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
        Names.push_back(Entry.path().filename().string());
    std::ranges::sort(Names);
    return Names;
}

// Rows of a CSV file that ends in a line break, each with Fields fields; the first field of each row.
std::vector<int> WholeRows(const std::string& Csv, size_t Fields)
{
    EXPECT_TRUE(Csv.empty() || Csv.back() == '\n') << "the last row is cut";
    std::vector<int> Generations;
    const auto Table = Rows(Csv);
    for (size_t Row = 1; Row < Table.size(); ++Row) {
        EXPECT_EQ(Table[Row].size(), Fields) << "row " << Row;
        Generations.push_back(std::stoi(Table[Row].at(0)));
    }
    return Generations;
}

// Generations 1 to Count, each Times times in a row.
std::vector<int> Counting(int Count, int Times)
{
    std::vector<int> Result;
    for (int Generation = 1; Generation <= Count; ++Generation)
        Result.insert(Result.end(), static_cast<size_t>(Times), Generation);
    return Result;
}

// The generations that a run stopped by Signal completed, from its one line on stderr; -1 for another line.
int StoppedAfter(const std::string& Errors, int Signal)
{
    const std::string Start = "minebots-headless: stopped by " + SignalName(Signal) + " ";
    if (Errors == Start + "before the first generation ended\n")
        return 0;
    const std::string After = Start + "after generation ";
    const std::string Of = " of 1000000\n";
    if (!Errors.starts_with(After) || !Errors.ends_with(Of))
        return -1;
    const std::string Number = Errors.substr(After.size(), Errors.size() - After.size() - Of.size());
    return !Number.empty() && Number.find_first_not_of("0123456789") == std::string::npos ? std::stoi(Number) : -1;
}

using FaultTest = TProgramFolderTest;

}

// Time waiting for a CPU stretches a deadline, but a run that never ends is still killed, and the test fails.
TEST_F(FaultTest, ARunPastItsDeadlineIsKilled)
{
    TProgramResult Result;
    EXPECT_NONFATAL_FAILURE(
        Result = RunHeadless({"--seed", "1", "--generations", "100000000"}, {.Deadline = std::chrono::milliseconds(300)}),
        "killed at its deadline of 300 ms");
    EXPECT_EQ(Result.Status, 128 + SIGKILL);
}

// Rule 1: no input hangs. Whatever stands at the settings path, both programs answer at once.
TEST_F(FaultTest, AnInputThatIsNoRegularFileIsRefusedAtOnce)
{
    struct TCase {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        std::string Reason;
    };
    const TCase Cases[] = {
        {"a named pipe without a writer", [](const fs::path& Path) { ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0); },
            "not a regular file (a named pipe)"},
        {"a folder", [](const fs::path& Path) { fs::create_directory(Path); }, "not a regular file (a folder)"},
        {"an endless device", [](const fs::path& Path) { fs::create_symlink("/dev/zero", Path); },
            "not a regular file (a character device)"},
        {"a file that exists but cannot be read", [](const fs::path& Path) { fs::create_symlink("/proc/self/mem", Path); },
            "Input/output error"},
    };
    // The window program reads the Params.ini beside it.
    const TTemporaryDirectory Installed;
    const fs::path Program = Installed / "minebots";
    fs::copy_file(Window, Program);
    const fs::path Settings = Installed / "Params.ini";
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        fs::remove_all(Settings);
        Case.Make(Settings);
        const std::string Expected = "cannot read " + Settings.string() + ": " + Case.Reason;
        const TProgramResult Headlessly = RunProgram({Headless, "--params", Settings.string(), "--csv", At("run.csv")});
        ExpectOneErrorLine(Headlessly, Expected);
        EXPECT_FALSE(fs::exists(At("run.csv"))) << "no output is made";
        const TProgramResult Windowed = RunProgram({Program.string()});
        EXPECT_EQ(Windowed.Status, 1);
        EXPECT_EQ(Windowed.Errors, "minebots: " + Expected + "\n");
    }
}

// Rule 1: reading is linear. Quadratic reading took 27 s for this file, far past the program's deadline.
TEST_F(FaultTest, ALineOfTwentyMegabytesIsReadInAMoment)
{
    WriteFile(Folder / "Params.ini", SmallSettings + (";" + std::string(20'000'000, 'a')));
    const TProgramResult Result = RunHeadless({"--seed", "1", "--generations", "2"});
    EXPECT_EQ(Result.Status, 0) << Result.Errors;
    EXPECT_EQ(Rows(Result.Output).size(), 3u);
}

// Rule 2: SIGINT and SIGTERM, at random moments of a run, stop it at a clean point: both row files end with
// the same whole generation, stderr says which, the status says why, and no picture or recording is touched.
TEST_F(FaultTest, ASignalStopsTheRunWithWholeRows)
{
    const unsigned Seed = std::random_device()();
    SCOPED_TRACE("random seed " + std::to_string(Seed));
    std::mt19937 Random(Seed);
    for (const int Signal : {SIGINT, SIGTERM})
        for (const bool ToStandardOutput : {false, true})
            for (int Repeat = 0; Repeat < 5; ++Repeat) {
                SCOPED_TRACE(SignalName(Signal) + (ToStandardOutput ? " with statistics on standard output" : ""));
                const fs::path Statistics = Folder / "statistics.csv";
                fs::remove(Statistics);
                WriteFile(Folder / "field.png", "the old picture");
                WriteFile(Folder / "run.gif", "the old recording");
                std::vector<std::string> Arguments{"--seed", std::to_string(Random()), "--generations", "1000000", "--agents",
                    At("agents.csv"), "--png-field", At("field.png"), "--record", At("run.gif"), "--record-generations", "100000"};
                if (!ToStandardOutput)
                    Arguments.insert(Arguments.end(), {"--csv", Statistics.string()});
                TRunningProgram Run(HeadlessCommand(Arguments), {.Output = ToStandardOutput ? Statistics : fs::path()});
                WaitFor(Run, [&] { return !ReadFile(Statistics).empty(); });
                std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 50'000)(Random)));
                Run.Signal(Signal);
                const TProgramResult Result = Run.Wait();

                EXPECT_EQ(Result.Status, 128 + Signal);
                const int Completed = StoppedAfter(Result.Errors, Signal);
                ASSERT_GE(Completed, 0) << Result.Errors;
                EXPECT_EQ(WholeRows(ReadFile(Statistics), 3), Counting(Completed, 1));
                EXPECT_EQ(WholeRows(ReadFile(Folder / "agents.csv"), 6), Counting(Completed, 8));
                EXPECT_EQ(ReadFile(Folder / "field.png"), "the old picture");
                EXPECT_EQ(ReadFile(Folder / "run.gif"), "the old recording");
            }
}

// Rule 2: a stop does not wait for the end of a generation, however long it is.
TEST_F(FaultTest, AStopEndsALongGenerationBetweenTwoFrames)
{
    WriteFile(Folder / "Params.ini", SettingsWith("iNumTicks", "2000000000"));
    TRunningProgram Run(HeadlessCommand({"--seed", "1", "--csv", At("statistics.csv"), "--agents", At("agents.csv")}));
    WaitFor(Run, [&] { return !ReadFile(Folder / "agents.csv").empty(); });
    Run.Signal(SIGINT);
    const TProgramResult Result = Run.Wait();
    EXPECT_EQ(Result.Status, 128 + SIGINT);
    EXPECT_EQ(Result.Errors, "minebots-headless: stopped by SIGINT before the first generation ended\n");
    EXPECT_EQ(ReadFile(Folder / "statistics.csv"), "generation,best_fitness,average_fitness\n");
    EXPECT_EQ(ReadFile(Folder / "agents.csv"), "generation,sweeper,x,y,rotation,fitness\n");
}

// The rows before a cut one: the kernel ends a write that SIGKILL interrupts where the file's pages
// meet, so a write that spans two pages may be cut there.
std::string BeforeACut(const std::string& Csv)
{
    return Csv.substr(0, Csv.rfind('\n') + 1);
}

// Rule 2: SIGKILL may lose the last rows and cut the last one, never break one before it; a
// generation's agents go in one write.
TEST_F(FaultTest, AKilledRunLeavesWholeRowsBeforeTheLast)
{
    const unsigned Seed = std::random_device()();
    SCOPED_TRACE("random seed " + std::to_string(Seed));
    std::mt19937 Random(Seed);
    for (int Repeat = 0; Repeat < 10; ++Repeat) {
        fs::remove(Folder / "statistics.csv");
        TRunningProgram Run(
            HeadlessCommand({"--generations", "1000000", "--csv", At("statistics.csv"), "--agents", At("agents.csv")}));
        WaitFor(Run, [&] { return !ReadFile(Folder / "statistics.csv").empty(); });
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 50'000)(Random)));
        Run.Signal(SIGKILL);
        EXPECT_EQ(Run.Wait().Status, 128 + SIGKILL);

        const std::vector<int> Statistics = WholeRows(BeforeACut(ReadFile(Folder / "statistics.csv")), 3);
        const std::vector<int> Agents = WholeRows(BeforeACut(ReadFile(Folder / "agents.csv")), 6);
        const int Completed = static_cast<int>(Statistics.size());
        EXPECT_EQ(Statistics, Counting(Completed, 1));
        // The agents of a generation are written just before its statistics, and that write may be cut.
        const std::vector<int> Whole = Counting(Completed, 8);
        ASSERT_GE(Agents.size(), Whole.size());
        EXPECT_TRUE(std::equal(Whole.begin(), Whole.end(), Agents.begin()));
        EXPECT_LE(Agents.size(), Whole.size() + 8);
        EXPECT_EQ(std::count(Agents.begin() + static_cast<std::ptrdiff_t>(Whole.size()), Agents.end(), Completed + 1),
            static_cast<std::ptrdiff_t>(Agents.size() - Whole.size()));
    }
}

// Rule 3: two outputs that are one file are refused before anything is written.
TEST_F(FaultTest, OutputsThatAreTheSameFileAreRefused)
{
    struct TCase {
        const char* Name;
        std::vector<std::string> Arguments;
        TPrepare Prepare = Nothing;
        const char* StandardOutput = nullptr; // the file the shell sends standard output to
    };
    const TCase Cases[] = {
        {"the same path", {"--csv", "a.csv", "--agents", "a.csv"}},
        {"through a symbolic link", {"--csv", "a.csv", "--agents", "link.csv"}, Link("link.csv", "a.csv")},
        {"through a hard link", {"--csv", "hard.csv", "--agents", "a.csv"},
            [](const fs::path& Run) { fs::create_hard_link(Run / "a.csv", Run / "hard.csv"); }},
        {"a new file spelled two ways", {"--csv", "new.csv", "--agents", "sub/../new.csv"},
            [](const fs::path& Run) { fs::create_directory(Run / "sub"); }},
        {"a new file and a link to it", {"--csv", "new.csv", "--agents", "dangling.csv"}, Link("dangling.csv", "new.csv")},
        {"both pictures", {"--png-field", "p.png", "--png-graph", "./p.png"}},
        {"a picture over the statistics", {"--csv", "a.csv", "--png-graph", "a.csv"}},
        {"standard output and the agents", {"--agents", "b.csv"}, Nothing, "b.csv"},
        {"an output over the settings", {"--agents", "Params.ini"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TTemporaryDirectory Run;
        WriteFile(Run / "Params.ini", SmallSettings);
        WriteFile(Run / "a.csv", "old\n");
        Case.Prepare(Run.Path());
        std::vector<std::string> Arguments{Headless, "--params", "Params.ini", "--seed", "1", "--generations", "2"};
        Arguments.insert(Arguments.end(), Case.Arguments.begin(), Case.Arguments.end());
        const TProgramResult Result = RunProgram(
            Arguments, {.WorkingDirectory = Run.Path(), .Output = Case.StandardOutput ? Run / Case.StandardOutput : fs::path()});
        ExpectOneErrorLine(Result, "are the same file");
        EXPECT_EQ(ReadFile(Run / "a.csv"), "old\n");
        EXPECT_EQ(ReadFile(Run / "Params.ini"), SmallSettings);
        EXPECT_FALSE(fs::exists(Run / "new.csv") || fs::exists(Run / "p.png"));
    }
}

// Rule 3: a second run writing the rows that a first run writes is refused; the first goes on.
TEST_F(FaultTest, TwoRunsNeverWriteOneRowFile)
{
    TRunningProgram First(HeadlessCommand({"--generations", "1000000", "--csv", At("a.csv")}));
    WaitFor(First, [&] { return !ReadFile(Folder / "a.csv").empty(); });
    const fs::path Link = Folder / "link.csv";
    fs::create_symlink(Folder / "a.csv", Link);
    for (const char* Option : {"--csv", "--agents"})
        ExpectOneErrorLine(
            RunHeadless({"--seed", "1", "--generations", "1", Option, Link.string()}), "another run is writing it");
    First.Signal(SIGTERM);
    EXPECT_EQ(First.Wait().Status, 128 + SIGTERM);
    EXPECT_EQ(ReadFile(Folder / "a.csv").substr(0, 8), "generati");
}

// Rule 4: every write is checked, and a failed one is one line and status 1, at the first row that fails.
TEST_F(FaultTest, AFailedWriteIsAnError)
{
    ASSERT_EQ(mkfifo(At("pipe").c_str(), 0600), 0);
    fs::create_directory(Folder / "folder");
    struct TCase {
        const char* Name;
        std::vector<std::string> Arguments;
        std::string Message;
        TProgramSetup Setup = {};
    };
    const std::string Full = "No space left on device";
    // Every run that is not refused at once would go on for hours if a failure were seen only at its end.
    const TCase Cases[] = {
        {"a full device for the field", {"--generations", "2", "--png-field", "/dev/full"}, "cannot write /dev/full: " + Full},
        {"a full device for the graph", {"--generations", "2", "--png-graph", "/dev/full"}, "cannot write /dev/full: " + Full},
        {"a full device for the statistics", {"--csv", "/dev/full"}, "cannot write /dev/full: " + Full},
        {"a full device for the agents", {"--agents", "/dev/full"}, "cannot write /dev/full: " + Full},
        {"standard output on a full device", {}, "cannot write standard output: " + Full, {.Output = "/dev/full"}},
        {"standard output closed", {}, "cannot write standard output: it is closed", {.CloseOutput = true}},
        {"a folder that cannot be written", {"--png-field", "/proc/self/field.png"}, "its folder cannot be written"},
        {"a missing folder", {"--agents", At("nowhere/a.csv")}, "cannot write " + At("nowhere/a.csv")},
        {"a folder in place of the picture", {"--png-graph", At("folder")}, "cannot write " + At("folder")},
        {"a named pipe that no one reads", {"--csv", At("pipe")}, "a named pipe that no one reads"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        std::vector<std::string> Arguments = Case.Arguments;
        if (Arguments.empty() || Arguments[0] != "--generations")
            Arguments.insert(Arguments.begin(), {"--generations", "1000000"});
        Arguments.insert(Arguments.begin(), {"--seed", "1"});
        ExpectOneErrorLine(RunHeadless(Arguments, Case.Setup), Case.Message);
    }
}

// Rule 4: a disk that fills up in the middle of a row (here a file size limit) stops the run at that row,
// and the part of it that was written is taken back.
TEST_F(FaultTest, AFullDiskStopsTheRunWithWholeRows)
{
    const TProgramResult Result
        = RunHeadless({"--seed", "1", "--generations", "1000000", "--csv", At("statistics.csv"), "--agents", At("agents.csv")},
            {.FileSizeLimit = 10'000});
    ExpectOneErrorLine(Result, "cannot write " + At("agents.csv") + ": File too large");
    const std::vector<int> Statistics = WholeRows(ReadFile(Folder / "statistics.csv"), 3);
    const int Completed = static_cast<int>(Statistics.size());
    EXPECT_GT(Completed, 0);
    EXPECT_EQ(Statistics, Counting(Completed, 1));
    EXPECT_EQ(WholeRows(ReadFile(Folder / "agents.csv"), 6), Counting(Completed, 8));
}

// Rule 5: a refused or failed run damages no file that existed, and leaves no temporary file.
TEST_F(FaultTest, AFailedRunDamagesNothing)
{
    fs::create_directory(Folder / "folder");
    struct TCase {
        const char* Name;
        std::vector<std::string> Arguments;
    };
    const TCase Cases[] = {
        {"a bad agents path", {"--agents", At("nowhere/agents.csv")}},
        {"a picture in a folder that cannot be written", {"--png-graph", "/proc/self/graph.png"}},
        {"a folder in place of a picture", {"--png-graph", At("folder")}},
        {"a run that fails in its first frame", {"--set", "iNumInputs=3", "--png-graph", At("graph.png")}},
    };
    const std::vector<std::string> Existing{"agents.csv", "field.png", "graph.png", "statistics.csv"};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        for (const std::string& Name : Existing)
            WriteFile(Folder / Name, "old " + Name);
        std::vector<std::string> Arguments{
            "--seed", "1", "--generations", "2", "--csv", At("statistics.csv"), "--png-field", At("field.png")};
        Arguments.insert(Arguments.end(), Case.Arguments.begin(), Case.Arguments.end());
        const TProgramResult Result = RunHeadless(Arguments);
        EXPECT_EQ(Result.Status, 1) << Result.Errors;
        EXPECT_EQ(LineCount(Result.Errors), 1u) << Result.Errors;
        for (const std::string Name : {"field.png", "graph.png", "agents.csv"})
            EXPECT_EQ(ReadFile(Folder / Name), "old " + Name);
        if (Case.Arguments[0] != "--set") { // a run that started has replaced its row files
            EXPECT_EQ(ReadFile(Folder / "statistics.csv"), "old statistics.csv");
        }
        EXPECT_EQ(FileNames(Folder.Path()),
            (std::vector<std::string>{"Params.ini", "agents.csv", "field.png", "folder", "graph.png", "statistics.csv"}));
    }
}

// Rule 5: a picture is replaced whole, through a link to the file it names, keeping its permissions.
TEST_F(FaultTest, APictureIsReplacedWhole)
{
    WriteFile(Folder / "field.png", "old");
    fs::permissions(Folder / "field.png", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("field.png", Folder / "link.png");
    const TProgramResult Result = RunHeadless({"--seed", "1", "--generations", "1", "--png-field", At("link.png")});
    EXPECT_EQ(Result.Status, 0) << Result.Errors;
    EXPECT_TRUE(fs::is_symlink(Folder / "link.png"));
    EXPECT_EQ(ReadFile(Folder / "field.png").substr(1, 3), "PNG");
    EXPECT_EQ(
        fs::status(Folder / "field.png").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FileNames(Folder.Path()), (std::vector<std::string>{"Params.ini", "field.png", "link.png"}));

    const TProgramResult ToOutput
        = RunHeadless({"--seed", "1", "--generations", "1", "--csv", At("run.csv"), "--png-field", "-"});
    EXPECT_EQ(ToOutput.Status, 0) << ToOutput.Errors;
    EXPECT_EQ(ToOutput.Output, ReadFile(Folder / "field.png")) << "- is standard output";
}

// Rule 6: start-up needs nothing that may be missing: not /proc when the settings are given, not a single
// environment variable; what is missing is named in one line; a good run is silent on stderr.
TEST_F(FaultTest, StartUpDependsOnNothingThatMayBeMissing)
{
    const std::vector<std::string> Pictures{"--png-field", At("field.png"), "--png-graph", At("graph.png")};
    std::vector<std::string> Seeded{"--seed", "1", "--generations", "2", "--csv", At("run.csv")};
    Seeded.insert(Seeded.end(), Pictures.begin(), Pictures.end());

    const TProgramResult Bare = RunHeadless(Seeded, {.ClearEnvironment = true});
    EXPECT_EQ(Bare.Status, 0);
    EXPECT_EQ(Bare.Errors, "");
    EXPECT_EQ(Rows(ReadFile(Folder / "run.csv")).size(), 3u);
    const TProgramResult Unseeded = RunHeadless({"--generations", "1"}, {.ClearEnvironment = true});
    EXPECT_EQ(Unseeded.Status, 0);
    EXPECT_THAT(
        Unseeded.Errors, ::testing::MatchesRegex("minebots-headless: seed [0-9]+ \\(repeat the run with --seed [0-9]+\\)\n"));

    // A display number with no server (other tests may run one).
    int Unused = 1000;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(Unused)))
        ++Unused;
    const std::string Dead = ":" + std::to_string(Unused);
    const std::pair<std::vector<std::string>, std::string> NoDisplay[] = {
        {{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, "minebots: cannot open a window: no display (DISPLAY is not set)"},
        {{"DISPLAY=" + Dead, "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
            "minebots: cannot open a window: could not connect to display " + Dead},
    };
    for (const auto& [Environment, Message] : NoDisplay) {
        const TProgramResult Windowed = RunProgram({Window}, {.Environment = Environment});
        EXPECT_EQ(Windowed.Status, 1);
        EXPECT_THAT(Windowed.Errors, ::testing::StartsWith(Message));
        EXPECT_EQ(LineCount(Windowed.Errors), 1u) << Windowed.Errors;
    }
}

// Rule 6: without /proc the program cannot find its own folder; it needs it only for the default settings.
TEST_F(FaultTest, WithoutProcOnlyTheDefaultSettingsAreMissing)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer cannot run without /proc";
#endif
    const char* const Unshare = "/usr/bin/unshare";
    if (geteuid() != 0 || !fs::exists(Unshare) || RunProgram({Unshare, "-m", "/bin/true"}).Status != 0)
        GTEST_SKIP() << "hiding /proc needs root and unshare";
    const auto WithoutProc = [&](std::vector<std::string> Command) {
        Command.insert(Command.begin(), {Unshare, "-m", "/bin/sh", "-c", "mount -t tmpfs none /proc && exec \"$@\"", "sh"});
        return RunProgram(Command);
    };
    const TProgramResult Given = WithoutProc(HeadlessCommand({"--seed", "1", "--generations", "2", "--png-field", At("f.png")}));
    EXPECT_EQ(Given.Status, 0);
    EXPECT_EQ(Given.Errors, "");
    EXPECT_EQ(Rows(Given.Output).size(), 3u);

    const std::string Missing = "cannot find the folder of this program, where Params.ini is: /proc/self/exe: ";
    ExpectOneErrorLine(WithoutProc({Headless, "--generations", "1"}), Missing);
    const TProgramResult Windowed = WithoutProc({Window});
    EXPECT_EQ(Windowed.Status, 1);
    EXPECT_THAT(Windowed.Errors, ::testing::HasSubstr("minebots: " + Missing));
    EXPECT_EQ(LineCount(Windowed.Errors), 1u) << Windowed.Errors;
}
