// The two programs run as a user runs them.
#include <sched.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "bad_settings.h"
#include "process.h"
#include "program_support.h"
#include "support.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Every field after the header is a finite number.
void ExpectFiniteNumbers(const std::string& Csv)
{
    const auto Table = Rows(Csv);
    for (size_t Row = 1; Row < Table.size(); ++Row)
        for (const std::string& Field : Table[Row]) {
            // std::stod stops at the first character that is not part of a number, so Used shows
            // whether text trails behind it. It also accepts "inf" and "nan", hence the separate
            // check for finite values. An empty field makes it throw, which fails the test too.
            size_t Used = 0;
            const double Value = std::stod(Field, &Used);
            EXPECT_EQ(Used, Field.size()) << Field;
            EXPECT_TRUE(std::isfinite(Value)) << Field;
        }
}

using ProgramTest = TProgramFolderTest;

}

TEST_F(ProgramTest, TheShippedSettingsGiveARepeatableRun)
{
    // No --params here, unlike RunHeadless: the program reads the Params.ini beside itself, not
    // the small settings in the fixture's folder.
    const TProgramResult First = RunProgram({Headless, "--seed", "1", "--generations", "5"});
    const TProgramResult Second = RunProgram({Headless, "--seed", "1", "--generations", "5"});
    EXPECT_EQ(First.Status, 0) << First.Errors;
    EXPECT_EQ(First.Errors, "");
    EXPECT_EQ(First.Output, Second.Output);
    // A regression fixture of this seeded run: any change in the order of draws or arithmetic shows here.
    EXPECT_EQ(First.Output,
        "generation,best_fitness,average_fitness\n"
        "1,15,2.9\n"
        "2,18,6\n"
        "3,19,7.033333333333333\n"
        "4,17,8.7\n"
        "5,19,7.433333333333334\n");
}

TEST_F(ProgramTest, WritesTheStatisticsToAFile)
{
    const TProgramResult ToFile = RunHeadless({"--seed", "7", "--generations", "4", "--csv", (Folder / "run.csv").string()});
    // The name "-" stands for standard output, so the same seed must give the same bytes there as
    // in the file.
    const TProgramResult ToOutput = RunHeadless({"--seed", "7", "--generations", "4", "--csv", "-"});
    EXPECT_EQ(ToFile.Status, 0);
    EXPECT_EQ(ToFile.Output, "");
    const std::string Csv = ReadFile(Folder / "run.csv");
    EXPECT_EQ(Csv, ToOutput.Output);
    const auto Table = Rows(Csv);
    // The header and one row for each of the four generations; the loop below relies on this size
    // to index the rows.
    ASSERT_EQ(Table.size(), 5u);
    EXPECT_EQ(Table[0], (std::vector<std::string>{"generation", "best_fitness", "average_fitness"}));
    for (size_t Row = 1; Row < 5; ++Row) {
        ASSERT_EQ(Table[Row].size(), 3u);
        EXPECT_EQ(Table[Row][0], std::to_string(Row));
    }
    ExpectFiniteNumbers(Csv);
}

TEST_F(ProgramTest, AgentsFileHasEverySweeperOfEveryGeneration)
{
    // Runs the same seeded run with a different agents file each time and returns the statistics
    // from standard output with the contents of that file.
    const auto Agents = [&](const char* Name) {
        const TProgramResult Result = RunHeadless({"--seed", "3", "--generations", "3", "--agents", (Folder / Name).string()});
        EXPECT_EQ(Result.Status, 0) << Result.Errors;
        return std::pair{Result.Output, ReadFile(Folder / Name)};
    };
    const auto [Statistics, First] = Agents("a.csv");
    const auto [StatisticsAgain, Second] = Agents("b.csv");
    EXPECT_EQ(First, Second);
    // A run without --agents must print the same statistics, so writing the agents may not draw
    // random numbers or change the state of the run.
    EXPECT_EQ(Statistics, RunHeadless({"--seed", "3", "--generations", "3"}).Output) << "the option changes no number";

    const auto Table = Rows(First);
    // The small settings have eight sweepers, so three generations give 24 rows after the header.
    ASSERT_EQ(Table.size(), 1u + 3 * 8);
    EXPECT_EQ(Table[0], (std::vector<std::string>{"generation", "sweeper", "x", "y", "rotation", "fitness"}));
    for (size_t Row = 1; Row < Table.size(); ++Row) {
        ASSERT_EQ(Table[Row].size(), 6u);
        // Rows come in blocks of eight, generations counted from 1 and sweepers from 0: row 9
        // gives (9 - 1) / 8 + 1 = 2 and (9 - 1) % 8 = 0, the first sweeper of generation 2.
        EXPECT_EQ(Table[Row][0], std::to_string((Row - 1) / 8 + 1));
        EXPECT_EQ(Table[Row][1], std::to_string((Row - 1) % 8));
        const double X = std::stod(Table[Row][2]);
        EXPECT_GE(X, 0);
        EXPECT_LE(X, 400);
    }
    ExpectFiniteNumbers(First);
    // Fitness before the generation end feeds the statistics: the best of generation 1 is the best sweeper's.
    double Best = 0;
    // Rows 1 to 8 are the sweepers of generation 1, and column 5 is their fitness.
    for (size_t Row = 1; Row <= 8; ++Row)
        Best = std::max(Best, std::stod(Table[Row][5]));
    EXPECT_EQ(std::stod(Rows(Statistics)[1][1]), Best);
}

TEST_F(ProgramTest, WithoutASeedTheSeedIsPrinted)
{
    const TProgramResult Unseeded = RunHeadless({"--generations", "2"});
    EXPECT_EQ(Unseeded.Status, 0);
    const std::string Prefix = "minebots-headless: seed ";
    ASSERT_THAT(Unseeded.Errors, StartsWith(Prefix));
    // The seed is the word between the prefix and the next space. The second argument of substr is
    // a length, so the prefix's size is taken off the position of that space.
    const std::string Seed = Unseeded.Errors.substr(Prefix.size(), Unseeded.Errors.find(' ', Prefix.size()) - Prefix.size());
    // The printed seed has to be enough to repeat the run, including its statistics to the last
    // digit.
    EXPECT_EQ(RunHeadless({"--generations", "2", "--seed", Seed}).Output, Unseeded.Output);
}

TEST_F(ProgramTest, ErrorsAreOneClearLine)
{
    // Mistakes in the command line itself, which end with status 2. 18446744073709551616 is 2^64,
    // one more than the largest unsigned 64-bit seed.
    const std::pair<std::vector<std::string>, std::string> UsageCases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--generations", "-1"}, "--generations"},
        {{"--generations", "many"}, "--generations"},
        {{"--record", "run.png"}, "--record: expects a file name ending in .gif or .webm"},
        {{"--record-generations", "0,4"}, "--record-generations requires --record"},
        {{"--record", "run.gif", "--record-generations", "1,,2"}, "--record-generations: expects whole numbers"},
        {{"--record", "run.gif", "--record-layout", "diagonal"}, "--record-layout"},
        {{"--record", "run.gif", "--record-frames", "0x2"}, "--record-frames"},
    };
    for (const auto& [Arguments, Message] : UsageCases)
        ExpectUsageError(RunHeadless(Arguments), Message);
    // These command lines are well formed, and the failure lies in what they ask for, so the
    // status is 1. The first recording case names no generations: the 40 in its message comes from
    // the default list, which a run of five generations cannot reach.
    const std::pair<std::vector<std::string>, std::string> Cases[] = {
        {{"--csv", "/nonexistent-folder/run.csv"}, "cannot write /nonexistent-folder/run.csv"},
        {{"--agents", "/nonexistent-folder/a.csv"}, "cannot write /nonexistent-folder/a.csv"},
        {{"--png-field", "/nonexistent-folder/a.png"}, "cannot write /nonexistent-folder/a.png"},
        {{"--seed", "1", "--generations", "5", "--record", (Folder / "run.gif").string()},
            "--record-generations 40 lies beyond the run, which ends after generation 5"},
        {{"--seed", "1", "--record", (Folder / "run.gif").string(), "--record-generations", "3,1"}, "each larger than the one before"},
        {{"--seed", "1", "--record", (Folder / "run.gif").string(), "--record-frames", "0"}, "every Nth frame, N 1 or more, not 0"},
    };
    for (const auto& [Arguments, Message] : Cases) {
        const TProgramResult Result = RunHeadless(Arguments);
        ExpectOneErrorLine(Result, Message);
        EXPECT_EQ(Result.Output, "") << "nothing runs after an error";
    }
    // Compares the whole of standard error, because a missing settings file is the one error with
    // a second line, holding the path.
    const std::string Missing = (Folder / "missing.ini").string();
    EXPECT_EQ(RunProgram({Headless, "--params", Missing}).Errors,
        "minebots-headless: Couldn't find the ini file!!!!\n(looked for " + Missing + ")\n");
}

// An empty path would read as the option not given: a fresh clock-seeded run, the default settings, no file.
TEST_F(ProgramTest, AnEmptyPathIsAUsageError)
{
    for (const char* Option : {"--params", "--csv", "--agents", "--png-field", "--png-graph", "--resume", "--checkpoint",
             "--save-best", "--export-onnx", "--export-page", "--watch", "--out", "--run-of"}) {
        // Started without the fixture's --params, so the option under test is the only one on the
        // command line.
        const TProgramResult Result = RunProgram({Headless, Option, ""});
        ExpectUsageError(Result, std::string(Option) + ": an empty path names no file");
    }
    ExpectUsageError(RunProgram({Headless, "summarize", ""}), "DIR: an empty path names no file");
    // The window program is checked by hand, since ExpectUsageError demands a line that starts
    // with "minebots-headless: ".
    for (const char* Option : {"--params", "--resume", "--checkpoint", "--watch"}) {
        const TProgramResult Result = RunProgram({Window, Option, ""});
        EXPECT_EQ(Result.Status, 2) << Option;
        EXPECT_THAT(Result.Errors, HasSubstr(std::string(Option) + ": an empty path names no file"));
    }
}

TEST_F(ProgramTest, AgentsToStandardOutputAndTheBatchCapAreAsTheirSiblings)
{
    // The statistics go to a file, which leaves standard output to the agents alone; the output
    // can then be matched from its first character.
    const TProgramResult Agents = RunHeadless({"--seed", "1", "--generations", "1", "--csv", At("run.csv"), "--agents", "-"});
    ASSERT_EQ(Agents.Status, 0) << Agents.Errors;
    EXPECT_THAT(Agents.Output, StartsWith("generation,sweeper,x,y,rotation,fitness\n1,0,"));
    // "-" must not be taken for a file name.
    EXPECT_FALSE(std::filesystem::exists(Folder / "-"));

    // Builds "dBias=0,1,...,1000", a grid of 1001 values. With 1000 seeds that is 1,001,000 runs,
    // so the cap must count the product of seeds and grid. The other batch, seeds 0 to 1000000,
    // goes over by a single run because both ends count.
    std::string Values = "dBias=0";
    for (int i = 1; i <= 1000; ++i)
        Values.append(",").append(std::to_string(i));
    for (const std::vector<std::string>& Batch : {std::vector<std::string>{"--seeds", "0-1000000"},
             std::vector<std::string>{"--seeds", "1-1000", "--grid", Values}}) {
        std::vector<std::string> Arguments = Batch;
        Arguments.insert(Arguments.end(), {"--out", At("out")});
        ExpectUsageError(RunHeadless(Arguments), "more than a million");
    }
}

// Inputs are refused by their size before they are read: a sparse file of 2 GB costs neither time nor memory.
TEST_F(ProgramTest, AHugeInputIsRefusedBeforeItIsRead)
{
    // resize_file lengthens the file without writing the new bytes. The small settings stay at its
    // start, so only the size can be the reason to refuse it.
    std::filesystem::resize_file(Folder / "Params.ini", 2'000'000'000);
    WriteFile(Folder / "huge.json", "");
    std::filesystem::resize_file(Folder / "huge.json", 2'000'000'000);
    // 300 MB is far less than the 2 GB of either file, so a program that loaded one whole would
    // run out of memory instead of printing the expected line.
    const TProgramSetup Limited{.MemoryLimitMegabytes = 300};
    ExpectOneErrorLine(RunHeadless({"--csv", At("run.csv")}, Limited), "Params.ini: larger than the 64 MiB such a file may have");
    ExpectOneErrorLine(RunProgram({Headless, "--resume", At("huge.json")}, Limited),
        "huge.json: larger than the 1024 MiB such a file may have");
    // The refusal has to come before the output file is created.
    EXPECT_FALSE(std::filesystem::exists(Folder / "run.csv"));
}

// The default --jobs is the CPUs the process may use, as taskset or a cgroup leaves them.
TEST_F(ProgramTest, JobsDefaultToTheAllowedCpusAndTheMemoryCheckNamesWhatFits)
{
    // Reads the CPUs this test itself may use and picks the first two, since a fixed pair such as
    // 0 and 1 may be outside what a container allows.
    cpu_set_t Allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(Allowed), &Allowed), 0);
    std::vector<std::string> Two;
    for (int Cpu = 0; Cpu < CPU_SETSIZE && Two.size() < 2; ++Cpu)
        if (CPU_ISSET(Cpu, &Allowed))
            Two.push_back(std::to_string(Cpu));
    if (Two.size() < 2)
        GTEST_SKIP() << "needs two cores";
    // No --jobs is given: the "--jobs 2" in the error must come from the two CPUs that taskset
    // leaves. The huge number of sweepers makes one world fit in memory but not two at once, and
    // the message has to name the count that fits.
    const TProgramResult Batch = RunProgram({"/usr/bin/taskset", "-c", Two[0] + "," + Two[1], Headless, "--params", At("Params.ini"), "--seeds", "1-8",
        "--set", "iNumSweepers=1500000", "--out", At("out")});
    ExpectOneErrorLine(Batch, "--jobs 2: the 2 worlds that run at once do not fit in memory");
    EXPECT_THAT(Batch.Errors, HasSubstr("; --jobs 1 fits"));
}

TEST_F(ProgramTest, HelpExplainsEveryOption)
{
    const TProgramResult Help = RunProgram({Headless, "--help"});
    EXPECT_EQ(Help.Status, 0);
    for (const char* Option : {"--params", "--seed", "--generations", "--csv", "--agents", "--png-field", "--png-graph",
             "--checkpoint", "--checkpoint-every", "--resume", "--save-best", "--export-onnx", "--export-page", "--watch"})
        EXPECT_THAT(Help.Output, HasSubstr(Option));
}

TEST_F(ProgramTest, TheWindowsHelpListsEveryKeyOnALineOfItsOwn)
{
    const TProgramResult Help = RunProgram({Window, "--help"});
    EXPECT_EQ(Help.Status, 0);
    // These are regular expressions: " +" takes any width of the column gap and "\\+" is a plain
    // plus sign. The leading newline ties each key to the start of its line; entries without a
    // closing newline allow more text after the words shown.
    for (const char* Line :
        {"\n  Space +pause or resume\n", "\n  T +trails\n", "\n  L +legend", "\n  R +start again with a new seed\n",
            "\n  Shift\\+R +start again with the same seed\n", "\n  Ctrl\\+S +save a checkpoint", "\n  F11 +full screen\n"})
        EXPECT_THAT(Help.Output, ::testing::ContainsRegex(Line));
}

TEST_F(ProgramTest, PicturesOfTheFieldAndTheGraph)
{
    const TProgramResult Result = RunHeadless({"--seed", "2", "--generations", "2", "--png-field",
        (Folder / "field.png").string(), "--png-graph", (Folder / "graph.png").string()});
    EXPECT_EQ(Result.Status, 0) << Result.Errors;
    for (const char* Name : {"field.png", "graph.png"}) {
        const std::string Png = ReadFile(Folder / Name);
        // 24 bytes hold the 8-byte signature, the length and type of the header chunk (4 each),
        // and the width and height (4 each). The substr calls below need them.
        ASSERT_GT(Png.size(), 24u) << Name;
        EXPECT_EQ(Png.substr(0, 8), "\x89PNG\r\n\x1a\n") << Name;
        // The header chunk's width and height, big-endian.
        EXPECT_EQ(Png.substr(16, 8), std::string("\0\0\x01\x90\0\0\x01\x90", 8)) << Name;
    }
    EXPECT_NE(ReadFile(Folder / "field.png"), ReadFile(Folder / "graph.png"));
}

TEST_F(ProgramTest, SettingsComeFromBesideTheProgramNotTheWorkingDirectory)
{
    const TTemporaryDirectory Installed;
    // Copies both programs into an empty folder, so that the folder beside them and the working
    // directory can be told apart.
    for (const std::string& Program : {Headless, Window})
        std::filesystem::copy_file(Program, Installed / std::filesystem::path(Program).filename().string());
    const std::string Copy = (Installed / "minebots-headless").string();

    // Only the working directory has a Params.ini: both programs refuse to start.
    EXPECT_THAT(RunProgram({Copy, "--seed", "1", "--generations", "1"}, Folder.Path()).Errors,
        HasSubstr("Couldn't find the ini file!!!!"));
    // Without settings the window program must end by itself with status 1, and name the path
    // beside the program rather than the one in the working directory.
    const TProgramResult WindowResult = RunProgram({(Installed / "minebots").string()}, Folder.Path());
    EXPECT_EQ(WindowResult.Status, 1);
    EXPECT_THAT(WindowResult.Errors,
        HasSubstr("minebots: Couldn't find the ini file!!!!\n(looked for " + (Installed / "Params.ini").string() + ")\n"));

    std::string Three = SmallSettings;
    // 14 is the length of "iNumSweepers=8". The working directory keeps its eight sweepers, so the
    // number of agent rows tells which file was read: a header and 3 rows here, a header and 8 if
    // it were the wrong one.
    Three.replace(Three.find("iNumSweepers=8"), 14, "iNumSweepers=3");
    WriteFile(Installed / "Params.ini", Three);
    const TProgramResult Beside
        = RunProgram({Copy, "--seed", "1", "--generations", "1", "--agents", (Folder / "a.csv").string()}, Folder.Path());
    EXPECT_EQ(Beside.Status, 0) << Beside.Errors;
    EXPECT_EQ(Rows(ReadFile(Folder / "a.csv")).size(), 1u + 3);
}

// Bad settings through the headless runner, and through the window program where they stop it before its window exists.
class BadSettingsProgramTest : public ::testing::TestWithParam<BadSettings::TCase> {};

TEST_P(BadSettingsProgramTest, EndsCleanlyOrWithAClearError)
{
    const BadSettings::TCase& Case = GetParam();
    const TTemporaryDirectory Installed;
    // The window program is started without --params below, so it needs a copy of its own beside
    // the bad settings.
    const std::string Copy = (Installed / "minebots").string();
    std::filesystem::copy_file(Window, Copy);
    // For a missing file the folder stays without a Params.ini, and both programs are pointed at a
    // path that does not exist.
    if (Case.File != BadSettings::TFile::Missing)
        WriteFile(Installed / "Params.ini", BadSettings::Text(Case));

    const TProgramResult Run
        = RunProgram({Headless, "--params", (Installed / "Params.ini").string(), "--seed", "5", "--generations", "3"});
    // A null HeadlessError means the headless runner must cope with these settings: three
    // generations then give four rows with the header, all of them finite numbers.
    if (Case.HeadlessError) {
        ExpectOneErrorLine(Run, Case.HeadlessError);
        EXPECT_EQ(Run.Output, "") << "no run started";
    } else {
        EXPECT_EQ(Run.Status, 0) << Run.Errors;
        EXPECT_EQ(Rows(Run.Output).size(), 4u);
        ExpectFiniteNumbers(Run.Output);
    }

    // Only the stages at which the program ends on its own are started. In the other cases no exit
    // with status 1 is expected, so there is nothing to wait for here.
    if (Case.WindowStage == BadSettings::TWindowStage::Startup || Case.WindowStage == BadSettings::TWindowStage::FirstGeneration) {
        const TProgramResult Started = RunProgram({Copy});
        EXPECT_EQ(Started.Status, 1);
        EXPECT_THAT(Started.Errors, HasSubstr(Case.WindowError));
    }
}

// Makes one test of each entry in the table, named by CaseName, so a new bad setting needs only a
// new entry.
INSTANTIATE_TEST_SUITE_P(Table, BadSettingsProgramTest, ::testing::ValuesIn(BadSettings::Cases), BadSettings::CaseName);
