// Batches through the headless runner, as a user runs them: files, summaries, the run list and errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>

#include "program_support.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

namespace {

// A final line break adds no empty line, so the counts in the tests are the counts of written
// rows. Blank lines in the middle do count.
std::vector<std::string> LinesOf(const std::string& Text)
{
    std::vector<std::string> Lines;
    std::istringstream Stream(Text);
    for (std::string Line; std::getline(Stream, Line);)
        Lines.push_back(Line);
    return Lines;
}

// A batch of short generations: by default two mutation rates by three seeds, of three generations.
struct TBatchShape {
    // The defaults belong together with RunNames below: seeds 1, 2 and 9 by two rates are its six
    // runs. A test changes single fields by name, as in {.Generations = "2"}, and keeps the rest.
    std::string Seeds = "1-2,9";
    std::string Grid = "dMutationRate=0.05,0.2";
    std::string Generations = "3";
    std::string Ticks = "iNumTicks=60";
};

class BatchProgramTest : public TProgramFolderTest {
protected:
    // More goes behind the arguments of the shape, for options such as --jobs or --list-runs that
    // are no part of what the batch computes.
    TProgramResult RunBatch(const fs::path& Out, std::vector<std::string> More = {}, const TBatchShape& Shape = {}) const
    {
        std::vector<std::string> Arguments = {
            "--seeds", Shape.Seeds, "--grid", Shape.Grid, "--generations", Shape.Generations, "--set", Shape.Ticks, "--out", Out};
        Arguments.insert(Arguments.end(), More.begin(), More.end());
        return RunHeadless(Arguments);
    }
};

// What a batch's folder holds as its result: every run's file and the summary, by name.
std::map<std::string, std::string> ResultFiles(const fs::path& Out)
{
    // The folder runs is taken whole, so the .json records are compared along with the rows. The
    // map sorts by name, which makes the order of the directory listing irrelevant. The manifest
    // stays out: that of an extended batch also holds its earlier command lines, and would differ
    // from that of one go.
    std::map<std::string, std::string> Files;
    for (const auto& Entry : fs::directory_iterator(Out / "runs"))
        Files["runs/" + Entry.path().filename().string()] = ReadFile(Entry.path());
    for (const char* Name : {"summary.csv", "summary.png", "ranking.csv"})
        Files[Name] = ReadFile(Out / Name);
    return Files;
}

// Rows come in the first run's file: the batch is under way.
void WaitForRows(TRunningProgram& Batch, const fs::path& Out)
{
    // This name fits only a batch without a grid that has a seed 1. With a grid the names begin
    // with its keys, and the wait would be for a file that never comes.
    const fs::path First = Out / "runs/seed=1.csv";
    // The file may not exist yet when the batch has just started, so that is asked before it is
    // read.
    WaitFor(Batch, [&] { return fs::exists(First) && LineCount(ReadFile(First)) >= 3; });
}

// In the order of the plan: the rate outermost, the seeds as listed. Tests rely on the positions:
// 0 to 2 have rate 0.05, 3 to 5 have rate 0.2, and line i of the run list is run i.
const std::vector<std::string> RunNames = {"dMutationRate=0.05,seed=1", "dMutationRate=0.05,seed=2", "dMutationRate=0.05,seed=9",
    "dMutationRate=0.2,seed=1", "dMutationRate=0.2,seed=2", "dMutationRate=0.2,seed=9"};

// Each run's file must equal, byte for byte, what a single run with the same seed and settings
// prints.
TEST_F(BatchProgramTest, WritesTheManifestEveryRunAloneAndTheSummary)
{
    const TProgramResult Batch = RunBatch(Folder / "out", {"--jobs", "3"});
    ASSERT_EQ(Batch.Status, 0) << Batch.Errors;
    EXPECT_EQ(Batch.Errors, "");
    const std::vector<std::string> Ranking = LinesOf(Batch.Output);
    // A title, the column heads and one line for each of the two rates. The file ranking.csv has
    // no title, hence 3 lines there.
    ASSERT_EQ(Ranking.size(), 4u) << Batch.Output;
    EXPECT_EQ(Ranking[0], "Ranking by the mean best fitness of generation 3; p: Welch's t-test against rank 1");
    EXPECT_THAT(Ranking[1], StartsWith("rank  dMutationRate  runs  mean"));
    EXPECT_EQ(LinesOf(ReadFile(Folder / "out/ranking.csv")).size(), 3u);

    const std::string Manifest = ReadFile(Folder / "out/manifest.json");
    for (const char* Expected : {"\"version\"", "\"--grid\"", "\"iNumTicks\": 60", "\"dMutationRate\": 0.2", "\"seeds\""})
        EXPECT_THAT(Manifest, HasSubstr(Expected));
    for (const std::string& Name : RunNames) {
        EXPECT_THAT(Manifest, HasSubstr("\"file\": \"runs/" + Name + ".csv\""));
        // "seed=" has 5 characters and "dMutationRate=" has 14. In "dMutationRate=0.05,seed=9" the
        // comma is at 18, so the rate is the 18 - 14 = 4 characters "0.05", and the seed is "9".
        const std::string Seed = Name.substr(Name.find("seed=") + 5);
        const std::string Rate = Name.substr(14, Name.find(',') - 14);
        const TProgramResult Alone
            = RunHeadless({"--seed", Seed, "--generations", "3", "--set", "iNumTicks=60", "--set", "dMutationRate=" + Rate});
        EXPECT_EQ(ReadFile(Folder / "out/runs" / (Name + ".csv")), Alone.Output) << Name;
    }

    const std::vector<std::string> Summary = LinesOf(ReadFile(Folder / "out/summary.csv"));
    // The heads and 2 rates by 3 generations: 1 + 6 = 7. Row 1 is rate 0.05 in generation 1, row 6
    // is rate 0.2 in generation 3, each over three seeds.
    ASSERT_EQ(Summary.size(), 7u);
    EXPECT_EQ(Summary[0],
        "dMutationRate,generation,runs,best_mean,best_sd,best_min,best_max,average_mean,average_sd,average_min,average_max");
    EXPECT_THAT(Summary[1], StartsWith("0.05,1,3,"));
    EXPECT_THAT(Summary[6], StartsWith("0.2,3,3,"));
    // These are the first four bytes of the signature that opens a PNG file.
    EXPECT_THAT(ReadFile(Folder / "out/summary.png"), StartsWith("\x89PNG"));
}

TEST_F(BatchProgramTest, TheSameBatchOnAnyNumberOfThreadsWritesTheSameFiles)
{
    // One job makes the six runs in turn; six jobs can have them all under way at once, ending in
    // any order. Sums of floating-point numbers depend on the order of adding, so a summary that
    // took runs as they finish could differ in its last digits.
    for (const auto& [Name, Jobs] : {std::pair{"one", "1"}, std::pair{"many", "6"}}) {
        const TProgramResult Batch = RunBatch(Folder / Name, {"--jobs", Jobs});
        ASSERT_EQ(Batch.Status, 0) << Batch.Errors;
    }
    for (const char* File : {"summary.csv", "summary.png"})
        EXPECT_EQ(ReadFile(Folder / "one" / File), ReadFile(Folder / "many" / File)) << File;
}

// The batch in one process is the model. The same batch is then made line by line from its run
// list, and summarize must arrive at the same files and the same printed ranking.
TEST_F(BatchProgramTest, TheRunListRunByTheShellSummarizesAsTheBatchInOneProcess)
{
    const TProgramResult Batch = RunBatch(Folder / "batch");
    ASSERT_EQ(Batch.Status, 0) << Batch.Errors;
    const TProgramResult List = RunBatch(Folder / "list", {"--list-runs"});
    ASSERT_EQ(List.Status, 0) << List.Errors;
    const std::vector<std::string> Lines = LinesOf(List.Output);
    // The loop below pairs Lines[i] with RunNames[i], so a wrong count must end the test here.
    ASSERT_EQ(Lines.size(), RunNames.size());
    // Listing writes the manifest, which the lines need, but makes no summary.
    EXPECT_TRUE(fs::exists(Folder / "list/manifest.json"));
    EXPECT_FALSE(fs::exists(Folder / "list/summary.csv"));
    // The lines run what the manifest records, whatever becomes of the settings file.
    WriteFile(Folder / "Params.ini", std::string(SmallSettings) + "iNumSweepers=3\n");
    // First changed, then moved away: a line that still read the settings would either give other
    // rows or fail.
    fs::rename(Folder / "Params.ini", Folder / "moved.ini");
    // Last to first: the order in which the runs are made does not matter.
    for (size_t i = Lines.size(); i-- > 0;) {
        // The run's name is expected in quotes for its = signs, the manifest's path without. The
        // path of the test folder must therefore hold nothing that calls for quoting.
        EXPECT_THAT(
            Lines[i], HasSubstr(" --run-of " + (Folder / "list/manifest.json").string() + " --run '" + RunNames[i] + "'"));
        const TProgramResult Line = RunProgram({"/bin/sh", "-c", Lines[i]}, "/");
        EXPECT_EQ(Line.Status, 0) << Lines[i] << '\n' << Line.Errors;
    }
    const TProgramResult Summarized = RunProgram({Headless, "summarize", (Folder / "list").string()});
    ASSERT_EQ(Summarized.Status, 0) << Summarized.Errors;
    EXPECT_EQ(Summarized.Errors, "");
    // The ranking is worked out again from the files of the runs, so this also shows that the rows
    // written there lose nothing the ranking needs.
    EXPECT_EQ(Summarized.Output, Batch.Output) << "the ranking";
    for (const char* File : {"summary.csv", "summary.png", "ranking.csv"})
        EXPECT_EQ(ReadFile(Folder / "list" / File), ReadFile(Folder / "batch" / File)) << File;
    for (const std::string& Name : RunNames)
        EXPECT_EQ(ReadFile(Folder / "list/runs" / (Name + ".csv")), ReadFile(Folder / "batch/runs" / (Name + ".csv")));
}

// One folder goes through several states in turn: a run removed and another cut, then the removed
// one replaced by a foreign file and the cut one restored. Each step builds on the files the last
// one left, so their order matters.
TEST_F(BatchProgramTest, SummarizeNamesEveryRunThatIsMissingOrCut)
{
    ASSERT_EQ(RunBatch(Folder / "out", {"--list-runs"}).Status, 0);
    const TProgramResult Nothing = RunProgram({Headless, "summarize", (Folder / "out").string()});
    EXPECT_EQ(Nothing.Status, 1);
    EXPECT_THAT(Nothing.Errors, HasSubstr("6 of 6 runs missing or incomplete, no summary written"));

    ASSERT_EQ(RunBatch(Folder / "whole").Status, 0);
    fs::remove(Folder / "whole/summary.csv");
    // Only the rows go; the run's .json record stays, and the file made by hand further down is
    // judged against it.
    fs::remove(Folder / "whole/runs" / (RunNames[1] + ".csv"));
    const std::string Cut = Folder / "whole/runs" / (RunNames[4] + ".csv");
    const std::string Rows = ReadFile(Cut);
    // Drops the last row and keeps the file ending in a whole line. The search starts before the
    // final line break: in "a\nb\nc\n", of size 6, it starts at 4 and finds the break at 3, and
    // the first 4 characters "a\nb\n" remain.
    WriteFile(Cut, Rows.substr(0, Rows.rfind('\n', Rows.size() - 2) + 1));
    const TProgramResult Summarized = RunProgram({Headless, "summarize", (Folder / "whole").string()});
    EXPECT_EQ(Summarized.Status, 1);
    EXPECT_THAT(Summarized.Errors, HasSubstr("run " + RunNames[4] + ": "));
    EXPECT_THAT(Summarized.Errors, HasSubstr("it holds 2 of 3 generations"));
    // Both kinds of trouble count together, and the names come in the order of the plan.
    EXPECT_THAT(Summarized.Errors,
        HasSubstr("2 of 6 runs missing or incomplete, no summary written: " + RunNames[1] + ", " + RunNames[4]));
    EXPECT_FALSE(fs::exists(Folder / "whole/summary.csv"));

    EXPECT_THAT(Summarized.Errors, HasSubstr("(summarize --partial takes the generations that every run has reached)"));
    // Nor does a partial summary take the cut run: its record vouches for rows that it no longer holds.
    const TProgramResult Partial = RunProgram({Headless, "summarize", (Folder / "whole").string(), "--partial"});
    EXPECT_EQ(Partial.Status, 1);
    EXPECT_THAT(Partial.Errors, HasSubstr("its record runs/" + RunNames[4] + ".json does not match it"));
    // The removed run is not named here: with --partial a run without rows is left out, not held
    // against the batch. The line break after the name makes sure that no other name follows.
    EXPECT_THAT(Partial.Errors, HasSubstr("1 of 6 runs missing or incomplete, no summary written: " + RunNames[4] + '\n'));

    // A run file made by other means than the manifest's settings is refused, even when it is whole.
    const TProgramResult ByHand = RunHeadless({"--seed", "1", "--generations", "3", "--set", "iNumTicks=60", "--csv",
        (Folder / "whole/runs" / (RunNames[1] + ".csv")).string()});
    ASSERT_EQ(ByHand.Status, 0) << ByHand.Errors;
    // With its rows back, the cut run agrees with its record again. What is left is the file made
    // by hand: it has seed 1 and the rate of the settings file, in the place of the run with seed
    // 2. Hence 1 of 6.
    WriteFile(Cut, Rows);
    const TProgramResult Otherwise = RunProgram({Headless, "summarize", (Folder / "whole").string()});
    EXPECT_EQ(Otherwise.Status, 1);
    EXPECT_THAT(Otherwise.Errors, HasSubstr("run " + RunNames[1] + ": "));
    EXPECT_THAT(Otherwise.Errors,
        HasSubstr("not made from the manifest's settings, or changed since: its record runs/" + RunNames[1]
            + ".json does not match it"));
    EXPECT_THAT(Otherwise.Errors, HasSubstr("1 of 6 runs missing or incomplete"));

    // The test's own folder holds batches but is none itself.
    const TProgramResult NoManifest = RunProgram({Headless, "summarize", Folder.Path().string()});
    EXPECT_EQ(NoManifest.Status, 1);
    EXPECT_THAT(NoManifest.Errors, HasSubstr("manifest.json"));
}

TEST_F(BatchProgramTest, APartialSummaryTakesTheGenerationsThatEveryRunHasReached)
{
    // A batch of two generations, taken on to three by its list, of which one line has run.
    ASSERT_EQ(RunBatch(Folder / "out", {}, {.Generations = "2"}).Status, 0);
    // The default shape asks for three generations, so listing raises the batch's goal from 2 to
    // 3, while the runs' files still hold two.
    const TProgramResult List = RunBatch(Folder / "out", {"--list-runs"});
    ASSERT_EQ(List.Status, 0) << List.Errors;
    const std::vector<std::string> Lines = LinesOf(List.Output);
    ASSERT_EQ(Lines.size(), RunNames.size());
    // Now the first run has three generations and the other five have two. The summary can go only
    // as far as the shortest, to generation 2 of 3.
    const TProgramResult Line = RunProgram({"/bin/sh", "-c", Lines[0]}, "/");
    ASSERT_EQ(Line.Status, 0) << Line.Errors;

    const TProgramResult Partial = RunProgram({Headless, "summarize", (Folder / "out").string(), "--partial"});
    ASSERT_EQ(Partial.Status, 0) << Partial.Errors;
    EXPECT_THAT(Partial.Output,
        StartsWith("Partial summary: generations 1 to 2 of 3, the generations that every run has reached\n"
                   "Ranking by the mean best fitness of generation 2;"));
    // As far as it goes, the summary of a batch of two generations.
    ASSERT_EQ(RunBatch(Folder / "two", {}, {.Generations = "2"}).Status, 0);
    // The third generation of the first run must leave no trace in the figures, or they would
    // differ from those of a batch that never had it.
    for (const char* File : {"summary.csv", "ranking.csv"})
        EXPECT_EQ(ReadFile(Folder / "out" / File), ReadFile(Folder / "two" / File)) << File;
    // The line went on from its run's checkpoint, and the batch goes on with the rest: the files of one go.
    ASSERT_EQ(RunBatch(Folder / "three").Status, 0);
    const std::string First = "runs/" + RunNames[0] + ".csv";
    EXPECT_EQ(ReadFile(Folder / "out" / First), ReadFile(Folder / "three" / First));
    // The first run is whole already and the other five lack one generation. However unevenly the
    // runs stood, the files must end up as those of one go.
    const TProgramResult Rest = RunBatch(Folder / "out");
    ASSERT_EQ(Rest.Status, 0) << Rest.Errors;
    EXPECT_EQ(ResultFiles(Folder / "out"), ResultFiles(Folder / "three"));
}

// A batch stopped early leaves runs that never started, and runs killed before their first record: a
// partial summary takes the runs that have recorded a generation and names the rest.
TEST_F(BatchProgramTest, APartialSummaryLeavesOutTheRunsWithNothingRecorded)
{
    const TProgramResult List = RunBatch(Folder / "out", {"--list-runs"});
    ASSERT_EQ(List.Status, 0) << List.Errors;
    const std::vector<std::string> Lines = LinesOf(List.Output);
    // The first two lines are the seeds 1 and 2 of rate 0.05; the other four runs do not start.
    for (size_t i = 0; i < 2; ++i)
        ASSERT_EQ(RunProgram({"/bin/sh", "-c", Lines[i]}, "/").Status, 0);
    // Rows without a record beside them, as a run leaves that was killed before its first record.
    // They are whole rows, even of a real run, yet without the record they must not count.
    fs::copy_file(Folder / "out/runs" / (RunNames[0] + ".csv"), Folder / "out/runs" / (RunNames[2] + ".csv"));

    const TProgramResult Whole = RunProgram({Headless, "summarize", (Folder / "out").string()});
    EXPECT_EQ(Whole.Status, 1);
    // A single line for all four: runs with nothing recorded get no line of their own, unlike the
    // cut run in the test above.
    EXPECT_EQ(LineCount(Whole.Errors), 1u) << Whole.Errors;
    EXPECT_THAT(Whole.Errors, HasSubstr("4 of 6 runs missing or incomplete, no summary written: " + RunNames[2]));

    const TProgramResult Partial = RunProgram({Headless, "summarize", (Folder / "out").string(), "--partial"});
    ASSERT_EQ(Partial.Status, 0) << Partial.Errors;
    // Here "every run" means the two that were taken, and both reached generation 3. The four left
    // out do not pull the common generation down to 0.
    EXPECT_THAT(Partial.Output,
        StartsWith("Partial summary: generations 1 to 3 of 3, the generations that every run has reached; 4 of 6 runs left "
                   "out, which have no generation to give yet: "
            + RunNames[2] + ", " + RunNames[3] + ", " + RunNames[4] + ", " + RunNames[5] + "\n"));
    const std::vector<std::string> Summary = LinesOf(ReadFile(Folder / "out/summary.csv"));
    // The heads and three generations of rate 0.05: 4 lines. Rate 0.2 has no run to give and so no
    // rows, and the third row counts 2 runs, not 3.
    ASSERT_EQ(Summary.size(), 4u);
    EXPECT_THAT(Summary[3], StartsWith("0.05,3,2,"));
    EXPECT_EQ(LinesOf(ReadFile(Folder / "out/ranking.csv")).size(), 2u);
}

TEST_F(BatchProgramTest, ARunNameWithALineBreakIsShownInOneLine)
{
    // The list is made only for its manifest, against which the name is looked up. Printed as it
    // is, the line break in the name would split the error in two.
    ASSERT_EQ(RunBatch(Folder / "out", {"--list-runs"}).Status, 0);
    ExpectOneErrorLine(RunProgram({Headless, "--run-of", (Folder / "out/manifest.json").string(), "--run", "seed=1\nseed=2"}),
        "no run is named 'seed=1?seed=2' (a control character shown as ?)");
}

// A lock file is no part of a batch: a folder copied without it is the same batch.
TEST_F(BatchProgramTest, ABatchsFolderCopiedWithoutItsLockGoesOn)
{
    // Two generations first, so that the second command has work left to do and must go on from
    // the checkpoints, not merely find the batch finished.
    ASSERT_EQ(RunBatch(Folder / "out", {}, {.Generations = "2"}).Status, 0);
    fs::remove(Folder / "out/.lock");
    const TProgramResult Again = RunBatch(Folder / "out");
    ASSERT_EQ(Again.Status, 0) << Again.Errors;
    ASSERT_EQ(RunBatch(Folder / "straight").Status, 0);
    EXPECT_EQ(ResultFiles(Folder / "out"), ResultFiles(Folder / "straight"));
}

TEST_F(BatchProgramTest, ARunThatFailsIsNamedAndTheBatchKeepsWhatItWrote)
{
    // One job makes the runs in the order of the plan: 4 sweepers with seeds 1 and 2, then 0
    // sweepers with seed 1, which fails. So exactly 2 of 4 are finished, and the last run never
    // starts. With more jobs the count could vary.
    const TProgramResult Batch = RunHeadless({"--seeds", "1-2", "--grid", "iNumSweepers=4,0", "--generations", "2", "--jobs", "1",
        "--out", (Folder / "out").string()});
    EXPECT_EQ(Batch.Status, 1);
    EXPECT_THAT(Batch.Errors, HasSubstr("minebots-headless: run iNumSweepers=0,seed=1: iNumSweepers is 0"));
    EXPECT_THAT(Batch.Errors, HasSubstr("the batch stopped after a failed run: 2 of 4 runs finished, no summary written"));
    EXPECT_TRUE(fs::exists(Folder / "out/manifest.json"));
    EXPECT_TRUE(fs::exists(Folder / "out/runs/iNumSweepers=4,seed=2.csv"));
    EXPECT_FALSE(fs::exists(Folder / "out/runs/iNumSweepers=0,seed=2.csv"));
    EXPECT_FALSE(fs::exists(Folder / "out/summary.csv"));
}

TEST_F(BatchProgramTest, EveryWorldThatRunsAtOnceCountsForMemory)
{
    // A world of 700,000 sweepers fits alone (about 1 GiB), eight at once do not.
    const TProgramResult Batch
        = RunHeadless({"--seeds", "1-8", "--jobs", "8", "--set", "iNumSweepers=700000", "--out", At("out")});
    ExpectOneErrorLine(Batch, "--jobs 8: the 8 worlds that run at once do not fit in memory");
    // The 3 follows from the size of such a world and the limit on memory; a change to either
    // moves it.
    EXPECT_THAT(Batch.Errors, HasSubstr("; --jobs 3 fits"));
    // The memory is reckoned before anything is written, so a refusal leaves no folder behind.
    EXPECT_FALSE(fs::exists(Folder / "out"));
    // With a grid the largest configurations count: two of the big ones and none of the small.
    const TProgramResult Grid
        = RunHeadless({"--seeds", "1-2", "--jobs", "2", "--grid", "iNumSweepers=8,1500000", "--out", At("out")});
    // With two seeds, both big worlds can run at the same time. A check that counted one world of
    // each size would come to hardly more than the single big one, which fits, and would let the
    // batch start.
    ExpectOneErrorLine(Grid, "--jobs 2: the 2 worlds that run at once do not fit in memory");
    EXPECT_THAT(Grid.Errors, HasSubstr("; --jobs 1 fits"));
}

// The folder's own file must survive unchanged, and the refusal must come before a manifest is
// written beside it.
TEST_F(BatchProgramTest, RefusesAFolderThatHoldsAnything)
{
    fs::create_directory(Folder / "out");
    WriteFile(Folder / "out/notes.txt", "mine");
    const TProgramResult Batch = RunBatch(Folder / "out");
    EXPECT_EQ(Batch.Status, 1);
    EXPECT_THAT(Batch.Errors, HasSubstr("exists and is neither an empty folder nor a batch's folder"));
    EXPECT_EQ(ReadFile(Folder / "out/notes.txt"), "mine");
    EXPECT_FALSE(fs::exists(Folder / "out/manifest.json"));
    // An empty folder is taken.
    fs::create_directory(Folder / "empty");
    EXPECT_EQ(RunBatch(Folder / "empty").Status, 0);
}

TEST_F(BatchProgramTest, UsageErrorsNameTheOptionAndWriteNothing)
{
    const std::string Out = Folder / "out";
    // Says is only a part of the message. Some cases differ from valid input by a detail: --jobs
    // takes decimal digits only, though --set also reads 0x10; a comma separates values in --grid
    // but not in --set; grid keys are the same in either case of letters; and each --set takes a
    // single pair.
    const struct {
        std::vector<std::string> Arguments;
        const char* Says;
    } Cases[] = {
        {{"--seeds", "1-3", "--out", Out, "--csv", "x.csv"}, "--csv excludes --seeds"},
        {{"--seeds", "1-3", "--out", Out, "--agents", "x.csv"}, "--agents excludes --seeds"},
        {{"--seeds", "1-3", "--out", Out, "--png-field", "x.png"}, "--png-field excludes --seeds"},
        {{"--seeds", "1-3", "--out", Out, "--png-graph", "x.png"}, "--png-graph excludes --seeds"},
        {{"--seeds", "1-3", "--out", Out, "--record", "x.gif"}, "--record excludes --seeds"},
        {{"--seeds", "1-3", "--out", Out, "--seed", "4"}, "--seed excludes --seeds"},
        {{"--seeds", "1-3", "--out", Out, "--checkpoint", "run.json"}, "excludes --checkpoint"},
        {{"--seeds", "1-3", "--out", Out, "--resume", "run.json"}, "excludes --resume"},
        {{"--seeds", "1-3", "--out", Out, "--save-best", "best.json"}, "excludes --save-best"},
        {{"--seeds", "1-3"}, "--seeds requires --out"},
        {{"--grid", "dBias=1,2", "--out", Out}, "requires --seeds"},
        {{"--list-runs", "--out", Out}, "requires --seeds"},
        {{"--seeds", "3-1", "--out", Out}, "the range 3-1 runs backwards"},
        {{"--seeds", "1,0x2", "--out", Out}, "\"0x2\" is not a decimal seed"},
        {{"--seeds", "1", "--out", Out, "--jobs", "0"},
            "--jobs: expects a whole number from 1 to 4096 in decimal digits, not \"0\""},
        {{"--seeds", "1", "--out", Out, "--jobs", "0x10"}, "not \"0x10\""},
        {{"--seeds", "1", "--out", Out, "--grid", "iNumMine=1,2"}, "unknown setting \"iNumMine\" (did you mean iNumMines?)"},
        {{"--seeds", "1", "--out", Out, "--grid", "iNumMines=1,1.5"}, "\"1.5\" is not an integer"},
        {{"--seeds", "1", "--out", Out, "--grid", "iNumMines=1,1"}, "the value 1 comes twice"},
        {{"--seeds", "1", "--out", Out, "--grid", "dBias=1", "--grid", "DBIAS=2"}, "--grid: dBias is given twice"},
        {{"--set", "dMutatoinRate=0.2"}, "unknown setting \"dMutatoinRate\" (did you mean dMutationRate?)"},
        {{"--set", "dMutationRate=0,2"}, "\"0,2\" is not a real number"},
        {{"--set", "dMutationRate"}, "\"dMutationRate\" is not KEY=VALUE"},
        {{"--set", "iNumTicks=50", "dBias=2"}, "not expected: dBias=2"},
        {{"summarize"}, "DIR is required"},
    };
    for (const auto& Case : Cases) {
        ExpectUsageError(RunHeadless(Case.Arguments), Case.Says);
        // Checked after every case, since all of them share one folder name: the first to create
        // it is the one reported.
        EXPECT_FALSE(fs::exists(Out)) << Case.Says;
    }
}

TEST_F(BatchProgramTest, SetChangesASingleRunByTheFilesRules)
{
    std::string Edited = SmallSettings;
    // "iNumTicks=100" has 13 characters. If the small settings no longer held that text, find
    // would return npos and replace would throw, so the test cannot pass on unedited settings.
    Edited.replace(Edited.find("iNumTicks=100"), 13, "iNumTicks=50");
    WriteFile(Folder / "edited.ini", Edited);
    const TProgramResult FromFile
        = RunProgram({Headless, "--params", (Folder / "edited.ini").string(), "--seed", "5", "--generations", "3"});
    // 0x32 is 3 * 16 + 2 = 50, the value in the edited file, and $32 below is the same number in
    // another notation. The key in small letters must find iNumTicks too.
    const TProgramResult Set = RunHeadless({"--seed", "5", "--generations", "3", "--set", "inumticks=0x32"});
    ASSERT_EQ(Set.Status, 0) << Set.Errors;
    EXPECT_EQ(Set.Output, FromFile.Output);
    // The last of two settings of one key counts.
    EXPECT_EQ(RunHeadless({"--seed", "5", "--generations", "3", "--set", "iNumTicks=7", "--set", "iNumTicks=$32"}).Output,
        FromFile.Output);
}

TEST_F(BatchProgramTest, ASignalStopsEveryRunWithWholeRowsAndNoSummary)
{
    // The status follows the shell's custom of 128 plus the number of the signal: SIGINT is 2 and
    // gives 130, SIGTERM is 15 and gives 143.
    for (const auto& [Signal, Status, Name] : {std::tuple{SIGINT, 130, "SIGINT"}, std::tuple{SIGTERM, 143, "SIGTERM"}}) {
        const fs::path Out = Folder / Name;
        // Forty runs of 1000 generations for three jobs leave plenty undone when the first rows
        // appear, so the signal meets the batch in the middle.
        TRunningProgram Batch(HeadlessCommand({"--seeds", "1-40", "--generations", "1000", "--jobs", "3", "--out", Out}));
        // Once rows are coming, stop.
        WaitForRows(Batch, Out);
        Batch.Signal(Signal);
        const TProgramResult Result = Batch.Wait();
        EXPECT_EQ(Result.Status, Status) << Result.Errors;
        EXPECT_THAT(Result.Errors,
            HasSubstr(std::string("stopped by ") + Name + ", no summary written; the same command goes on with the batch"));
        EXPECT_FALSE(fs::exists(Out / "summary.csv"));
        size_t Files = 0;
        for (const auto& Entry : fs::directory_iterator(Out / "runs")) {
            // The records lie in the same folder; only files of rows are counted and read here.
            if (Entry.path().extension() != ".csv")
                continue;
            ++Files;
            const std::string Rows = ReadFile(Entry.path());
            // Must end the test: back() on an empty string is undefined.
            ASSERT_FALSE(Rows.empty());
            EXPECT_EQ(Rows.back(), '\n') << Entry.path();
            // The local string hides the function of the same name, which the leading :: reaches.
            // A row broken off in the middle would lack fields or the final line break.
            for (const std::vector<std::string>& Row : ::Rows(Rows))
                EXPECT_EQ(Row.size(), 3u) << Entry.path();
            EXPECT_TRUE(fs::exists(fs::path(Entry.path()).replace_extension(".json"))) << Entry.path() << ": its record";
        }
        // No run starts after the signal: at most the three that were running.
        EXPECT_GE(Files, 1u);
        EXPECT_LE(Files, 3u);
    }
}

}

namespace {

// Four runs long enough to be stopped in the middle.
std::vector<std::string> LongBatch(const fs::path& Out, const std::string& Generations = "100")
{
    // There is no grid, so the first run is runs/seed=1.csv, the file that WaitForRows looks for.
    // Two jobs for four runs mean that a stop finds some runs begun and others not.
    return {"--seeds", "1-4", "--generations", Generations, "--set", "iNumTicks=1000", "--jobs", "2", "--out", Out};
}

TEST_F(BatchProgramTest, AStoppedOrKilledBatchGoesOnToTheFilesOfOneGo)
{
    ASSERT_EQ(RunHeadless(LongBatch(Folder / "straight")).Status, 0);
    // SIGTERM can be caught, so the program may finish a row and tidy up. SIGKILL cannot, and
    // leaves the files as they stand at that moment. Going on must lead to the same result from
    // either.
    for (const auto& [Signal, Name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGKILL, "SIGKILL"}}) {
        const fs::path Out = Folder / Name;
        {
            TRunningProgram Batch(HeadlessCommand(LongBatch(Out)));
            WaitForRows(Batch, Out);
            Batch.Signal(Signal);
            // Waiting matters as much as the status: a batch that still ran would hold the folder,
            // and the same command below would be refused.
            EXPECT_NE(Batch.Wait().Status, 0) << Name;
        }
        ASSERT_FALSE(fs::exists(Out / "summary.csv")) << Name << ": the batch ended before the signal";
        const TProgramResult Again = RunHeadless(LongBatch(Out));
        ASSERT_EQ(Again.Status, 0) << Name << '\n' << Again.Errors;
        EXPECT_EQ(ResultFiles(Out), ResultFiles(Folder / "straight")) << Name;
        // The kill may have come while a checkpoint was being written; nothing under a name with a
        // leading dot may outlast the next go.
        for (const auto& Entry : fs::directory_iterator(Out / "checkpoints"))
            EXPECT_FALSE(Entry.path().filename().string().starts_with('.')) << Entry.path();
    }
}

TEST_F(BatchProgramTest, AnEditedRunIsRunAgain)
{
    ASSERT_EQ(RunBatch(Folder / "straight").Status, 0);
    ASSERT_EQ(RunBatch(Folder / "out").Status, 0);
    // A spreadsheet that saved the file with other numbers: its rows agree with neither record nor checkpoint.
    const fs::path Edited = Folder / "out/runs" / (RunNames[2] + ".csv");
    std::string Rows = ReadFile(Edited);
    // Puts a digit in front of the last number, so that 12.5 would become 112.5. The number of
    // rows and fields stays right, and only a comparison of the contents can tell.
    Rows.insert(Rows.rfind(',') + 1, 1, '1');
    WriteFile(Edited, Rows);
    const TProgramResult Again = RunBatch(Folder / "out");
    ASSERT_EQ(Again.Status, 0) << Again.Errors;
    // Equal files here include the record of the edited run, which must fit the rows again.
    EXPECT_EQ(ResultFiles(Folder / "out"), ResultFiles(Folder / "straight"));
}

TEST_F(BatchProgramTest, MoreSeedsAndGenerationsExtendABatch)
{
    // Extends the batch both ways: its six runs go from 3 to 5 generations, and seed 4 adds a new
    // run for each rate, 8 in all. Seed 4 is listed last though it is smaller than 9, so the order
    // is that of the list, not of the numbers.
    const TBatchShape Longer{.Seeds = "1-2,9,4", .Generations = "5"};
    ASSERT_EQ(RunBatch(Folder / "straight", {}, Longer).Status, 0);
    ASSERT_EQ(RunBatch(Folder / "out").Status, 0);
    const TProgramResult Extended = RunBatch(Folder / "out", {}, Longer);
    ASSERT_EQ(Extended.Status, 0) << Extended.Errors;
    EXPECT_EQ(ResultFiles(Folder / "out"), ResultFiles(Folder / "straight"));
    const std::string Manifest = ReadFile(Folder / "out/manifest.json");
    EXPECT_THAT(Manifest, HasSubstr("\"generations\": 5"));
    EXPECT_THAT(Manifest, HasSubstr("\"earlier_command_lines\""));
    EXPECT_THAT(Manifest, HasSubstr("\"name\": \"dMutationRate=0.2,seed=4\""));
}

TEST_F(BatchProgramTest, ACommandThatWouldChangeABatchIsRefusedNamingTheDifference)
{
    const fs::path Out = Folder / "out";
    ASSERT_EQ(RunBatch(Out).Status, 0);
    const std::string Before = ReadFile(Out / "manifest.json");
    // Each case changes one field of the default shape, so the message can name only that
    // difference. More generations or seeds extend a batch, but fewer would disown rows it already
    // holds, and another setting or grid would mix two experiments in one folder.
    const struct {
        TBatchShape Shape;
        const char* Says;
    } Cases[] = {
        {{.Generations = "2"}, "it runs 3 generations; a shorter run (2) is refused"},
        {{.Seeds = "1-2"}, "its seed 9 is not in --seeds"},
        {{.Ticks = "iNumTicks=61"}, "in dMutationRate=0.05, iNumTicks is 60 in the batch, 61 in this command"},
        {{.Grid = "dMutationRate=0.05,0.3"}, "its grid is dMutationRate=0.05,0.2, this command's is dMutationRate=0.05,0.3"},
    };
    for (const auto& Case : Cases)
        ExpectOneErrorLine(RunBatch(Out, {}, Case.Shape), "--out " + Out.string() + " holds another batch: " + Case.Says);
    // The comparison comes before any writing: a refused command must not leave its own settings
    // or command line in the manifest.
    EXPECT_EQ(ReadFile(Out / "manifest.json"), Before);
}

// Runs of one seed meet the same fields: the manifest records it, each run is the single run with
// --same-fields, the ranking pairs the runs by seed, and the folder goes on only with the option.
TEST_F(BatchProgramTest, SameFieldsAreRecordedRunAsSingleRunsAndPairedInTheRanking)
{
    const fs::path Out = Folder / "same";
    const TProgramResult Batch = RunBatch(Out, {"--same-fields"});
    ASSERT_EQ(Batch.Status, 0) << Batch.Errors;
    EXPECT_THAT(Batch.Output, StartsWith("Ranking by the mean best fitness of generation 3; p: Welch's t-test against rank 1; "
                                         "paired p: the paired t-test against rank 1 by seed, on the same fields\n"));
    EXPECT_THAT(ReadFile(Out / "manifest.json"), HasSubstr("\"same_fields\": true"));
    const std::vector<std::string> Ranking = LinesOf(ReadFile(Out / "ranking.csv"));
    ASSERT_EQ(Ranking.size(), 3u);
    EXPECT_EQ(Ranking[0], "rank,dMutationRate,generation,runs,best_mean,best_sd,ci95_low,ci95_high,p_value,paired_p_value");
    // A single run with the option must meet the same fields as the batch's run of that seed, or
    // the two files would differ.
    const TProgramResult SameRun = RunHeadless(
        {"--seed", "2", "--generations", "3", "--set", "iNumTicks=60", "--set", "dMutationRate=0.2", "--same-fields"});
    EXPECT_EQ(ReadFile(Out / "runs/dMutationRate=0.2,seed=2.csv"), SameRun.Output);
    // The checkpoint holds the option as well as the manifest does.
    EXPECT_THAT(ReadFile(Out / "checkpoints/dMutationRate=0.2,seed=2.json"), HasSubstr("\"same_fields\": true"));
    // The same command without the option. Going on with it would mix runs on shared fields with
    // runs on their own, and pairing them by seed would lose its meaning.
    ExpectOneErrorLine(RunBatch(Out),
        "--out " + Out.string() + " holds another batch: its runs meet the same fields; this command's would not (add --same-fields)");
}

TEST_F(BatchProgramTest, NoCommandTakesTheManifestOfAnotherComputation)
{
    const fs::path Out = Folder / "out";
    ASSERT_EQ(RunBatch(Out, {"--list-runs"}).Status, 0);
    std::string Manifest = ReadFile(Out / "manifest.json");
    const std::string Key = "\"computation_version\": ";
    // Points at the first digit behind the key; the number up to the next comma becomes a single
    // 0, so 12 would turn into 0. The key must be there with a comma after its value. The local
    // name hides the fixture's At function used in other tests.
    const size_t At = Manifest.find(Key) + Key.size();
    Manifest.replace(At, Manifest.find(',', At) - At, 1, '0');
    WriteFile(Out / "manifest.json", Manifest);
    // Stops before the program's own version, so the test holds when that number goes up.
    const std::string Says = "which computes differently (computation version 0, this program's is ";
    // Three ways to take up a manifest: going on with the batch, making one run of it, and
    // summarizing. Each must refuse by itself, and the last check shows that none made the run
    // first.
    ExpectOneErrorLine(RunBatch(Out), Says);
    ExpectOneErrorLine(RunProgram({Headless, "--run-of", (Out / "manifest.json").string(), "--run", RunNames[0]}), Says);
    ExpectOneErrorLine(RunProgram({Headless, "summarize", Out.string(), "--partial"}), Says);
    EXPECT_FALSE(fs::exists(Out / ("runs/" + RunNames[0] + ".csv")));
}

TEST_F(BatchProgramTest, ARunningBatchHoldsItsFolder)
{
    const fs::path Out = Folder / "out";
    // Two started at once: one of them takes the folder.
    TRunningProgram First(HeadlessCommand(LongBatch(Out, "3000")));
    TRunningProgram Second(HeadlessCommand(LongBatch(Out, "3000")));
    WaitFor(First, [&] { return Second.Ended(); });
    // Which of the two gets the folder is left open, so the one still running is the winner. Its
    // 3000 generations keep it busy through all the checks below; if it ended early, the two
    // questions to First could get different answers.
    TRunningProgram& Winner = First.Ended() ? Second : First;
    const TProgramResult Loser = (First.Ended() ? First : Second).Wait();
    ExpectOneErrorLine(Loser, "--out " + Out.string() + ": another batch is running in it");
    // Nor can the same command go on with it while it runs.
    WaitForRows(Winner, Out);
    ExpectOneErrorLine(RunHeadless(LongBatch(Out, "3000")), "another batch is running in it");
    // Nor a line of its list: the lines share the folder among themselves only.
    ExpectOneErrorLine(RunProgram({Headless, "--run-of", (Out / "manifest.json").string(), "--run", "seed=2"}),
        Out.string() + ": another batch is running in it");
    Winner.Signal(SIGTERM);
    // 128 + 15 for SIGTERM: the winner ran until the signal, undisturbed by the commands refused
    // in between.
    EXPECT_EQ(Winner.Wait().Status, 143);
}

}
