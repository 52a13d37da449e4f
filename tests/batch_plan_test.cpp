// The plan of a batch: seed lists, grids, the order and names of the runs, and shell quoting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/foundation/faults.h"
#include "io/experiments/batch_plan.h"
#include "io/experiments/shell_quote.h"
#include "process.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

namespace {

// Seeds come out in the order written, not sorted: 1-3 opens in place to 1, 2, 3, and 7 stays
// behind 20.
TEST(SeedListTest, ReadsSeedsAndRangesInTheirOrder)
{
    EXPECT_THAT(ParseSeedList("1-3,20,7"), ElementsAre(1, 2, 3, 20, 7));
    EXPECT_THAT(ParseSeedList("5"), ElementsAre(5));
    // The range ends at 2^64 - 1, the largest 64-bit seed. A loop that ran on while the seed is at
    // most the end would wrap to 0 and never stop.
    EXPECT_THAT(
        ParseSeedList("18446744073709551614-18446744073709551615"), ElementsAre(18446744073709551614u, 18446744073709551615u));
}

TEST(SeedListTest, RefusesWhatIsNotAListOfDistinctDecimalSeeds)
{
    // An empty piece is reported as "", and so is an empty side of a range: "-3" reads as a range
    // without a start. 18446744073709551616 is 2^64, one past the largest seed. The last range
    // holds 2^64 seeds, a count that itself wraps to 0 in 64 bits.
    const struct {
        const char* List;
        const char* Says;
    } Cases[] = {
        {"", "\"\" is not a decimal seed"},
        {"1,,2", "\"\" is not a decimal seed"},
        {"1-", "\"\" is not a decimal seed"},
        {"-3", "\"\" is not a decimal seed"},
        {"0x10", "\"0x10\" is not a decimal seed"},
        {"1 ", "\"1 \" is not a decimal seed"},
        {"18446744073709551616", "is not a decimal seed"},
        {"5-3", "the range 5-3 runs backwards"},
        {"1-3,2", "seed 2 comes twice"},
        {"0-18446744073709551615", "more than a million seeds"},
    };
    for (const auto& Case : Cases)
        EXPECT_THAT([&] { ParseSeedList(Case.List); }, ThrowsMessage<minebots::Error>(HasSubstr(Case.Says))) << Case.List;
}

TEST(GridAxisTest, ReadsAKeyAndItsValuesAsWritten)
{
    // Values stay text: 0x1 and 1e-1 are not turned into numbers, since they go into the names of
    // the runs as written.
    const minebots::GridAxis Axis = ParseGridAxis("dMutationRate=0.05,0x1,1e-1");
    EXPECT_EQ(Axis.Key, "dMutationRate");
    EXPECT_THAT(Axis.Values, ElementsAre("0.05", "0x1", "1e-1"));
    // A value given twice would give two runs one name, and so one file.
    for (const char* Bad : {"dMutationRate", "=1,2", "dMutationRate=", "dMutationRate=1,,2", "dMutationRate=1,1"})
        EXPECT_THROW(ParseGridAxis(Bad), minebots::Error) << Bad;
}

TEST(BatchPlanTest, RunsEveryCombinationWithGridKeysAsGivenAndSeedsInnermost)
{
    // The first axis changes slowest and neither keys nor seeds are sorted. With three values of
    // a, the configuration is 3 * (index of b) + (index of a): b=2,a=y is 3 * 1 + 1 = 4, shared by
    // both of its seeds.
    const minebots::detail::BatchPlan Plan({ParseGridAxis("b=1,2"), ParseGridAxis("a=x,y,z")}, {7, 3});
    std::vector<std::string> Names;
    for (const minebots::BatchRun& Run : Plan.Runs)
        Names.push_back(Run.Name + "@" + std::to_string(Run.Configuration));
    EXPECT_THAT(Names,
        ElementsAre("b=1,a=x,seed=7@0", "b=1,a=x,seed=3@0", "b=1,a=y,seed=7@1", "b=1,a=y,seed=3@1", "b=1,a=z,seed=7@2",
            "b=1,a=z,seed=3@2", "b=2,a=x,seed=7@3", "b=2,a=x,seed=3@3", "b=2,a=y,seed=7@4", "b=2,a=y,seed=3@4",
            "b=2,a=z,seed=7@5", "b=2,a=z,seed=3@5"));
    EXPECT_EQ(Plan.ConfigurationName(4), "b=2,a=y");
    EXPECT_EQ(RunFileName(Plan.Runs[1]), "runs/b=1,a=x,seed=3.csv");
}

TEST(BatchPlanTest, RefusesMoreThanAMillionRuns)
{
    // Two such axes by two seeds make 1000 * 1000 * 2 = 2,000,000 runs; one axis by one seed makes
    // 1000 and passes.
    std::vector<std::string> Thousand;
    for (int i = 0; i < 1000; ++i)
        Thousand.push_back(std::to_string(i));
    EXPECT_NO_THROW(minebots::detail::BatchPlan({{"a", Thousand}}, {1}));
    EXPECT_THAT(
        [&] {
            minebots::detail::BatchPlan({{"a", Thousand}, {"b", Thousand}}, {1, 2});
        },
        ThrowsMessage<minebots::Error>("the batch would have 2000000 runs, more than a million"));
}

TEST(BatchPlanTest, WithoutAGridHasOneConfigurationNamedBySeedsAlone)
{
    // A product of no axes is one configuration, not none. Its name is empty, and the run's name
    // then starts without a comma.
    const minebots::detail::BatchPlan Plan({}, {2, 1});
    ASSERT_EQ(Plan.ConfigurationValues.size(), 1u);
    EXPECT_EQ(Plan.ConfigurationName(0), "");
    ASSERT_EQ(Plan.Runs.size(), 2u);
    EXPECT_EQ(Plan.Runs[0].Name, "seed=2");
    EXPECT_EQ(Plan.Runs[1].Seed, 1u);
}

// What the shell makes of a quoted line, word by word.
std::string ShellEcho(const std::vector<std::string>& Words)
{
    // The shell's printf repeats its format for each argument, so every word gets its own
    // brackets. A word that was split, dropped or expanded shows in the output.
    const TProgramResult Shell = RunProgram({"/bin/sh", "-c", "printf '[%s]' " + ShellCommand(Words)});
    EXPECT_EQ(Shell.Status, 0) << Shell.Errors;
    return Shell.Output;
}

TEST(ShellQuoteTest, TheShellReadsBackEveryWord)
{
    // A word with = in it is quoted, a plain option stays bare, and an empty word needs its quotes
    // or it would vanish from the line.
    EXPECT_EQ(ShellQuote("runs/seed=3.csv"), "'runs/seed=3.csv'");
    EXPECT_EQ(ShellQuote("--generations"), "--generations");
    EXPECT_EQ(ShellQuote(""), "''");
    EXPECT_EQ(ShellEcho({"plain", "", "two words", "it's", "$HOME", "a\"b", "`x`", "*", "a\\b", "~", "!x", "{a,b}"}),
        "[plain][][two words][it's][$HOME][a\"b][`x`][*][a\\b][~][!x][{a,b}]");
}

// A line break in a word would split a run's line in two, or hide the rest of the line from the batch system.
TEST(ShellQuoteTest, AWordWithAControlCharacterIsNoLine)
{
    // Delete is 0x7f, above the printable characters, so a test for codes below 0x20 alone would
    // let it through.
    for (const char* Word : {"new\nline", "carriage\rreturn", "tab\tbed", "escape\x1b[2J", "delete\x7f"})
        EXPECT_THROW(ShellCommand({"/bin/prog", Word}), minebots::Error) << Word;
}

}
