// Batch summaries: reading run files, aggregation in run order, the summary CSV and the manifest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/foundation/faults.h"
#include "core/foundation/setting_keys.h"
#include "io/experiments/manifest.h"
#include "io/experiments/run_record.h"
#include "io/experiments/summary.h"
#include "statistics/ranking.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::ThrowsMessage;

namespace {

// Reads in the default mode, which demands exactly as many rows as Generations.
minebots::RunHistory Read(const std::string& Csv, int32_t Generations)
{
    std::istringstream Stream(Csv);
    return ReadRunStatistics(Stream, Generations);
}

TEST(RunStatisticsTest, ReadsTheRunnersRowsExactly)
{
    // The values are compared for equality, not nearness: the text must read back to the very
    // double that the literal gives.
    const minebots::RunHistory Run = Read("generation,best_fitness,average_fitness\n1,15,2.9\n2,18,7.033333333333333\n", 2);
    EXPECT_EQ(Run.Best, (std::vector<double>{15, 18}));
    EXPECT_EQ(Run.Average, (std::vector<double>{2.9, 7.033333333333333}));
}

TEST(RunStatisticsTest, RefusesFilesThatAreNotAWholeRun)
{
    const std::string Header = "generation,best_fitness,average_fitness\n";
    // Each text is read as a run of two generations, and Says is a part of the message. Rows are
    // counted from 1 after the header. A file cut off in its last row fails by where the cut fell:
    // "2,1" has two fields, while "2,1," has three with the last one empty, which is no number.
    const struct {
        std::string Csv;
        const char* Says;
    } Cases[] = {
        {"", "the first line is not generation,best_fitness,average_fitness"},
        {"gen,best\n1,2\n", "the first line is not"},
        {Header + "1,15,2.9\n", "it holds 1 of 2 generations"},
        {Header + "1,15,2.9\n2,1", "row 2 does not have three fields"},
        {Header + "1,15,2.9\n2,1,", "row 2: \"\" is not a number"},
        {Header + "1,15,2.9\n3,1,1\n", "row 2 is not generation 2"},
        {Header + "1,15,2.9\n2,x,1\n", "row 2: \"x\" is not a number"},
        {Header + "1,15,2.9\n2,1,1,1\n", "row 2 does not have three fields"},
        {Header + "1,15,2.9\n2,1,1\n3,1,1\n", "it holds 3 of 2 generations"},
    };
    for (const auto& Case : Cases)
        EXPECT_THAT([&] { Read(Case.Csv, 2); }, ThrowsMessage<minebots::Error>(HasSubstr(Case.Says))) << Case.Csv;
}

TEST(RunStatisticsTest, AnUnfinishedRunReadsAsFarAsItGot)
{
    // AtMost lifts only the lower bound: one row of two is accepted, but three rows of two are
    // still refused.
    std::istringstream Csv("generation,best_fitness,average_fitness\n1,15,2.9\n");
    EXPECT_EQ(ReadRunStatistics(Csv, 2, TRowsWanted::AtMost).Best, (std::vector<double>{15}));
    std::istringstream Longer("generation,best_fitness,average_fitness\n1,15,2.9\n2,1,1\n3,1,1\n");
    EXPECT_THROW(ReadRunStatistics(Longer, 2, TRowsWanted::AtMost), minebots::Error);
}

TEST(SpreadTest, SampleStandardDeviationMinimumAndMaximum)
{
    // The sum is 40 over 8 values, so the mean is 5. The squared deviations add up to 32 and are
    // divided by n - 1 = 7, as for a sample.
    const TSpread Spread = SpreadOf({2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_EQ(Spread.Mean, 5);
    EXPECT_DOUBLE_EQ(Spread.Sd, std::sqrt(32.0 / 7));
    EXPECT_EQ(Spread.Min, 2);
    EXPECT_EQ(Spread.Max, 9);
    // With one value n - 1 is zero; the deviation is then defined as 0 instead of dividing by it.
    const TSpread One = SpreadOf({3.5});
    EXPECT_EQ(One.Mean, 3.5);
    EXPECT_EQ(One.Sd, 0);
}

TEST(SpreadTest, SumsInTheOrderGiven)
{
    // In floating point (1e16 + 1) + 1 differs from 1e16 + (1 + 1): the order is part of the result.
    EXPECT_NE(SpreadOf({1e16, 1, 1}).Mean, SpreadOf({1, 1, 1e16}).Mean);
    // Doubles near 1e16 lie 2 apart, so adding 1 twice leaves 1e16 as it was, while 1 + 1 added
    // first makes 1e16 + 2.
    EXPECT_EQ(SpreadOf({1e16, 1, 1}).Mean, (1e16 + 1 + 1) / 3);
}

TEST(SummaryTest, OneRowPerConfigurationAndGenerationWithGridValuesFirst)
{
    const minebots::detail::BatchPlan Plan({ParseGridAxis("dMutationRate=0.05,0.2")}, {1, 2});
    // Runs come in the plan's order, with all seeds of one configuration before the next, and each
    // holds its best values and then its averages. For 0.05 the first generation's bests are 1 and
    // 3, hence mean 2 and deviation 1.4142135623730951.
    const std::vector<minebots::RunHistory> Runs
        = {{{1, 3}, {0.5, 1}}, {{3, 5}, {1.5, 2}}, {{10, 10}, {4, 4}}, {{20, 30}, {8, 8}}};
    std::ostringstream Csv;
    WriteSummaryCsv(Csv, Plan, Summarize(Plan, Runs));
    // The whole text is compared, which also fixes the number format: whole values without a
    // decimal point, others with all their digits.
    EXPECT_EQ(Csv.str(),
        "dMutationRate,generation,runs,best_mean,best_sd,best_min,best_max,average_mean,average_sd,average_min,average_max\n"
        "0.05,1,2,2,1.4142135623730951,1,3,1,0.7071067811865476,0.5,1.5\n"
        "0.05,2,2,4,1.4142135623730951,3,5,1.5,0.7071067811865476,1,2\n"
        "0.2,1,2,15,7.0710678118654755,10,20,6,2.8284271247461903,4,8\n"
        "0.2,2,2,20,14.142135623730951,10,30,6,2.8284271247461903,4,8\n");
}

TEST(SummaryTest, WithoutAGridStartsAtGeneration)
{
    // A plan without axes still has one configuration, here with a single run, so each deviation
    // is 0 and the minimum, mean and maximum agree.
    const minebots::detail::BatchPlan Plan({}, {1});
    std::ostringstream Csv;
    WriteSummaryCsv(Csv, Plan, Summarize(Plan, {{{4}, {2}}}));
    EXPECT_EQ(Csv.str(),
        "generation,runs,best_mean,best_sd,best_min,best_max,average_mean,average_sd,average_min,average_max\n"
        "1,1,4,0,4,4,2,0,2,2\n");
}

TBatchManifest SomeManifest()
{
    // Two configurations by two seeds make four runs, but settings are held once per
    // configuration, in the order of the grid's values. The second seed is the largest 64-bit
    // number, which would be rounded if it passed through a double on its way to or from the file.
    TParams Low = TParams::FromText("[Settings]\niNumTicks=100\ndMutationRate=0.05\n");
    TParams High = Low;
    High.dMutationRate = 0.2;
    return {"1.0", {"minebots-headless", "--seeds", "1-2", "--grid", "dMutationRate=0.05,0.2"}, 3,
        minebots::detail::BatchPlan({ParseGridAxis("dMutationRate=0.05,0.2")}, {1, 18446744073709551615u}), {Low, High}};
}

TEST(ManifestTest, ReadsBackWhatItWrote)
{
    const TBatchManifest Written = SomeManifest();
    const std::string Json = ManifestJson(Written);
    EXPECT_THAT(Json, HasSubstr("\"name\": \"dMutationRate=0.2,seed=18446744073709551615\""));
    EXPECT_THAT(Json, HasSubstr("\"file\": \"runs/dMutationRate=0.05,seed=1.csv\""));
    EXPECT_THAT(Json, HasSubstr("\"iNumTicks\": 100"));
    const TBatchManifest Read = ReadManifestJson(Json);
    EXPECT_EQ(Read.Version, Written.Version);
    EXPECT_EQ(Read.CommandLine, Written.CommandLine);
    EXPECT_EQ(Read.Generations, 3);
    EXPECT_EQ(Read.Plan.Seeds, Written.Plan.Seeds);
    // Runs[3] is the last seed of the last configuration, so its name depends on both the grid and
    // the seeds having been read back.
    ASSERT_EQ(Read.Plan.Runs.size(), 4u);
    EXPECT_EQ(Read.Plan.Runs[3].Name, Written.Plan.Runs[3].Name);
    ASSERT_EQ(Read.Settings.size(), 2u);
    // Walks the table of setting keys instead of naming fields, so a key added there is compared
    // too. The fields differ in type, hence the visit.
    for (size_t c = 0; c < 2; ++c)
        for (const TSettingKey& Key : SettingKeys())
            std::visit(
                [&](auto Field) { EXPECT_EQ(Read.Settings[c].*Field, Written.Settings[c].*Field) << Key.Name; }, Key.Field);
}

TEST(ManifestTest, RecordsSameFieldsOnlyWhereTheRunsMetThem)
{
    TBatchManifest Written = SomeManifest();
    // The field is left out when false, and a manifest without it reads as false.
    EXPECT_THAT(ManifestJson(Written), Not(HasSubstr("same_fields")));
    EXPECT_FALSE(ReadManifestJson(ManifestJson(Written)).SameFields);
    Written.SameFields = true;
    EXPECT_THAT(ManifestJson(Written), HasSubstr("\"same_fields\": true"));
    EXPECT_TRUE(ReadManifestJson(ManifestJson(Written)).SameFields);
}

TEST(ManifestTest, RefusesTextThatIsNotAManifestOfThisPlan)
{
    std::string Tampered = ManifestJson(SomeManifest());
    // Only the four letters of "runs" are replaced, so the text stays well-formed JSON, but the
    // file is no longer the one that the plan gives this run.
    Tampered.replace(Tampered.find("runs/dMutationRate=0.05,seed=1.csv"), 4, "../x");
    for (const std::string& Text : {std::string(""), std::string("{}"), std::string("[1,2]"), Tampered})
        EXPECT_THROW(ReadManifestJson(Text), minebots::Error) << Text;
}

TEST(ManifestTest, RefusesAManifestThatContradictsItself)
{
    // The writer puts down a repeated seed without complaint, so it is the reader that has to
    // refuse it.
    TBatchManifest SeedTwice = SomeManifest();
    SeedTwice.Plan = minebots::detail::BatchPlan(SeedTwice.Plan.Grid, {1, 1});
    TBatchManifest Swapped = SomeManifest();
    // Now the configuration named 0.05 carries the settings with 0.2, and the other way round.
    std::swap(Swapped.Settings[0], Swapped.Settings[1]);
    // Changes the first occurrence of From. The place is found in a second copy of the text, which
    // works because the same manifest is written the same way each time. From must occur:
    // otherwise find returns npos and replace throws std::out_of_range before the test begins.
    const auto Replaced = [](std::string From, const std::string& Text) {
        return ManifestJson(SomeManifest()).replace(ManifestJson(SomeManifest()).find(From), From.size(), Text);
    };
    // List entries in the messages count from 0, as in configurations[0], but runs count from 1.
    // 1e10 is a whole number beyond 32 bits and 30.7 is in range but not whole; both must be
    // refused rather than cut to fit.
    const std::pair<std::string, const char*> Cases[] = {
        {ManifestJson(SeedTwice), "a seed comes twice in its seeds"},
        {ManifestJson(Swapped), "configuration dMutationRate=0.05 does not hold its own dMutationRate in its settings"},
        {Replaced("\"iNumTicks\": 100", "\"iNumTicks\": 1e10"),
            "configurations[0].settings.iNumTicks is not an integer from -2147483648 to 2147483647"},
        {Replaced("\"iNumTicks\": 100", "\"iNumTicks\": 30.7"), "configurations[0].settings.iNumTicks is not an integer"},
        {Replaced("\"generations\": 3", "\"generations\": 3.5"), "generations is not an integer"},
        {Replaced("\"seeds\": [\n    1,", "\"seeds\": [\n    1.5,"), "seeds[0] is not an unsigned 64-bit integer"},
        {Replaced("\"seed\": 1,", "\"seed\": 2,"), "run 1 does not match its grid and seeds"},
        {Replaced("\"0.05\",\n        \"0.2\"", ""), "its grid key dMutationRate has no values"},
    };
    for (const auto& [Text, Says] : Cases)
        EXPECT_THAT([&] { ReadManifestJson(Text); }, ThrowsMessage<minebots::Error>(HasSubstr(Says))) << Says;
}

// An arena's batch: contenders as the plan's first axis, which names no setting.
TBatchManifest SomeArena()
{
    // Both configurations hold equal settings, since the contender that tells them apart is not a
    // setting.
    const TParams Settings = TParams::FromText("[Settings]\niNumTicks=100\n");
    TBatchManifest Arena{"1.0", {"python", "-m", "minebots.arena"}, 2,
        minebots::detail::BatchPlan({{ContenderKey, {"ga", "cma"}}}, {4}), {Settings, Settings}};
    // The contenders stand in the order of the axis values, ga before cma, and share the budget of
    // 30: the reader refuses contenders whose budgets differ.
    Arena.Contenders = {{"ga", "minebots", "", "{}", 7, 30}, {"cma", "cma", "4.6.0", "{\"sigma\":0.5}", 8, 30}};
    return Arena;
}

TEST(ManifestTest, AnArenasManifestNamesItsContendersAndKeepsThemAsItsFirstAxis)
{
    // The contender axis is not written under "grid", which stays empty; the reader rebuilds it
    // from the contenders, as the run names below show.
    const std::string Json = ManifestJson(SomeArena());
    EXPECT_THAT(Json, HasSubstr("\"program\": \"minebots.arena\""));
    EXPECT_THAT(Json, HasSubstr("\"grid\": [],"));
    EXPECT_THAT(Json, HasSubstr("\"contender\": \"cma\""));
    const TBatchManifest Read = ReadManifestJson(Json);
    // Writing what was read must give the same text, which covers every field that the file holds
    // without comparing them singly.
    EXPECT_EQ(ManifestJson(Read), Json);
    ASSERT_EQ(Read.Plan.Runs.size(), 2u);
    EXPECT_EQ(Read.Plan.Runs[1].Name, "contender=cma,seed=4");
    EXPECT_EQ(Read.Contenders[1].Options, "{\"sigma\":0.5}");

    // Its records name the contender and the state kept beside the checkpoint, in a version of their own.
    const minebots::BatchRun& Run = Read.Plan.Runs[1];
    const std::string Rows = "generation,best_fitness,average_fitness\n1,3,1.5\n";
    const std::string Record = RunRecordText(Read, Run, 1, Rows, "ab12");
    EXPECT_THAT(Record, HasSubstr("\"version\": 2,"));
    EXPECT_THAT(Record, HasSubstr("\"contender\": \"cma\",\n \"state_digest\": \"ab12\"\n}"));
    // The record vouches for the whole of Rows, so the end is the text's full length. Held against
    // another run of the same plan, it vouches for nothing.
    EXPECT_EQ(VouchedRowsEnd(Read, Run, Record, Rows), Rows.size());
    EXPECT_EQ(VouchedRowsEnd(Read, Read.Plan.Runs[0], Record, Rows), std::nullopt);
    EXPECT_THAT(RunRecordText(SomeManifest(), SomeManifest().Plan.Runs[0], 1, Rows), HasSubstr("\"version\": 1,"));

    // Like the helper of the test above, this changes the first occurrence only, and From must be
    // in the text.
    const auto Replaced = [&](const std::string& From, const std::string& Text) {
        return std::string(Json).replace(Json.find(From), From.size(), Text);
    };
    // The search text for the budget runs on to the bracket that closes the list, so it finds the
    // last contender, cma; the number alone would be found at ga first.
    const std::pair<std::string, const char*> Cases[] = {
        {Replaced("\"program\": \"minebots.arena\"", "\"program\": \"minebots-headless\""), "an arena's manifest, and only one"},
        {Replaced("\"evaluations_per_generation\": 30\n    }\n  ]", "\"evaluations_per_generation\": 31\n    }\n  ]"),
            "its contender cma has a budget of its own"},
        {Replaced("\"name\": \"cma\"", "\"name\": \"ga\""), "its contender \"ga\" is nameless, comes twice"},
        {Replaced("\"contender\": \"cma\"", "\"contender\": \"ga\""), "configuration 2 does not name its contender"},
    };
    for (const auto& [Text, Says] : Cases)
        EXPECT_THAT([&] { ReadManifestJson(Text); }, ThrowsMessage<minebots::Error>(HasSubstr(Says))) << Says;
}

TEST(SettingKeysTest, FindsKeysInAnyCaseAndNamesTheNearest)
{
    ASSERT_NE(FindSettingKey("dmutationrate"), nullptr);
    EXPECT_STREQ(FindSettingKey("DMUTATIONRATE")->Name, "dMutationRate");
    // The lookup forgives case but no missing letter; NearestSettingKey is there to suggest a
    // name. It copes with a lost last letter, a lost prefix and two letters swapped.
    EXPECT_EQ(FindSettingKey("iNumMine"), nullptr);
    EXPECT_STREQ(NearestSettingKey("iNumMine").Name, "iNumMines");
    EXPECT_STREQ(NearestSettingKey("numsweepers").Name, "iNumSweepers");
    EXPECT_STREQ(NearestSettingKey("dMutatoinRate").Name, "dMutationRate");
}

TEST(SettingKeysTest, ReadsByTheFilesRulesAndLeavesUnreadableValuesAlone)
{
    TParams Settings = TParams::FromText("[Settings]\niNumTicks=7\ndBias=-1\n");
    // Integers may be hexadecimal with 0x or $: 0x1E is 14 + 16 = 30 and $10 is 16.
    EXPECT_TRUE(ReadSetting(Settings, *FindSettingKey("iNumTicks"), "0x1E"));
    EXPECT_EQ(Settings.iNumTicks, 30);
    EXPECT_TRUE(ReadSetting(Settings, *FindSettingKey("iNumTicks"), "$10"));
    EXPECT_EQ(Settings.iNumTicks, 16);
    EXPECT_TRUE(ReadSetting(Settings, *FindSettingKey("dBias"), "2.5e-1"));
    EXPECT_EQ(Settings.dBias, 0.25);
    // 2147483648 is one more than a 32-bit integer holds. A leading space or an empty text is
    // refused as well, not read as 0.
    for (const char* Bad : {"", "0,2", "1.5", "2147483648", " 1", "x"})
        EXPECT_FALSE(ReadSetting(Settings, *FindSettingKey("iNumTicks"), Bad)) << Bad;
    // 1e999 is too large for a double and counts as unreadable, as do inf and nan. Hexadecimal is
    // for integers alone.
    for (const char* Bad : {"0,2", "inf", "nan", "1e999", "0x10"})
        EXPECT_FALSE(ReadSetting(Settings, *FindSettingKey("dBias"), Bad)) << Bad;
    // The last good values, 16 and 0.25, must have survived all the refused ones.
    EXPECT_EQ(Settings.iNumTicks, 16);
    EXPECT_EQ(Settings.dBias, 0.25);
}

}

namespace {

// A summary of one generation. The same spread serves for best and average, as the ranking prints
// the best figures only.
TConfigurationSummary LastBestOf(const std::vector<double>& Values)
{
    return {Values.size(), {SpreadOf(Values)}, {SpreadOf(Values)}};
}

// Names the configurations c0, c1 and so on by their place in the argument, through a grid such as
// x=c0,c1. The plan's single seed does not matter to the runs column, which comes from the
// summaries; 7 is the generation printed.
std::string RankingCsv(const std::vector<std::vector<double>>& Configurations)
{
    std::string Grid = "x=";
    std::vector<TConfigurationSummary> Summary;
    for (size_t c = 0; c < Configurations.size(); ++c) {
        Grid += (c ? ",c" : "c") + std::to_string(c);
        Summary.push_back(LastBestOf(Configurations[c]));
    }
    const minebots::detail::BatchPlan Plan({ParseGridAxis(Grid)}, {1});
    std::ostringstream Csv;
    WriteRankingCsv(Csv, Plan, RankConfigurations(Summary), 7);
    return Csv.str();
}

// Figures worked out apart from the program: Student's t quantiles 4.303 (2 degrees of freedom) and
// 3.182 (3); Welch's t = 5.5 / sqrt(4/3 + 5/12) = 4.158 on 3.235 degrees of freedom, two-sided p = 0.02182.
TEST(RankingTest, MeansIntervalsAndWelchsTestAgainstTheBest)
{
    // For c1 the half width is 4.303 * 2 / sqrt(3) = 4.968, so 12 gives 7.032 to 16.97. For c0 it
    // is 3.182 * 1.291 / 2 = 2.054 around 6.5. The best has no p-value, being what the others are
    // tested against.
    EXPECT_EQ(RankingCsv({{5, 6, 7, 8}, {10, 12, 14}}),
        "rank,x,generation,runs,best_mean,best_sd,ci95_low,ci95_high,p_value\n"
        "1,c1,7,3,12,2,7.032,16.97,\n"
        "2,c0,7,4,6.5,1.2909944487358056,4.446,8.554,0.02182\n");
}

TEST(RankingTest, NoTestWithoutDegreesOfFreedomAndEqualMeansKeepThePlansOrder)
{
    // One run each: no spread to test, the interval is the mean.
    EXPECT_EQ(RankingCsv({{3}, {4}}),
        "rank,x,generation,runs,best_mean,best_sd,ci95_low,ci95_high,p_value\n1,c1,7,1,4,0,4,4,\n2,c0,7,1,3,0,3,3,\n");
    // No spread in either: no test. Spread in one: a test on its degrees of freedom.
    std::istringstream Csv(RankingCsv({{2, 2}, {5, 5}, {5, 5}, {1, 3}}));
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(Csv, Line);)
        Lines.push_back(Line);
    // The header and four configurations. Two pairs have equal means, c1 with c2 and c0 with c3,
    // and each pair keeps the plan's order.
    ASSERT_EQ(Lines.size(), 5u);
    EXPECT_EQ(Lines[1], "1,c1,7,2,5,0,5,5,");
    EXPECT_EQ(Lines[2], "2,c2,7,2,5,0,5,5,") << "equal to the best, without spread in either: no test";
    EXPECT_EQ(Lines[3], "3,c0,7,2,2,0,2,2,") << "no spread in either";
    // The values 1 and 3 have a standard error of 1.414 / sqrt(2) = 1. The t quantile for 1 degree
    // of freedom is 12.71, so the interval is 2 - 12.71 to 2 + 12.71, and the distance of 3 to the
    // best gives t = 3.
    EXPECT_EQ(Lines[4], "4,c3,7,2,2,1.4142135623730951,-10.71,14.71,0.2048") << "t = 3 on 1 degree of freedom";
}

// Student's sleep data (Cushny and Peebles): the extra hours of sleep of ten patients under each of
// two drugs. Paired, t = 4.062 on 9 degrees of freedom, p = 0.002833; unpaired, Welch's t = 1.861 on
// 17.78 degrees of freedom, p = 0.07939.
const std::vector<double> FirstDrug = {0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0};
// Entry i is the same patient as entry i of FirstDrug, so neither list may be reordered alone.
const std::vector<double> SecondDrug = {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};

TEST(PairedTestTest, GivesTheKnownResultAndNoneWithoutPairsToTest)
{
    ASSERT_TRUE(PairedPValue(SecondDrug, FirstDrug));
    EXPECT_NEAR(*PairedPValue(SecondDrug, FirstDrug), 0.002833, 5e-7);
    // The test is two-sided: swapping the samples turns the sign of t but leaves p as it was.
    EXPECT_EQ(PairedPValue(SecondDrug, FirstDrug), PairedPValue(FirstDrug, SecondDrug));
    EXPECT_EQ(PairedPValue(std::vector<double>{1}, std::vector<double>{2}), std::nullopt) << "one pair";
    // Both differences are equal, so their deviation is 0 and t would need a division by it.
    EXPECT_EQ(PairedPValue(std::vector<double>{1, 5}, std::vector<double>{2, 6}), std::nullopt) << "no spread";
    EXPECT_THROW(PairedPValue(std::vector<double>{1, 2}, std::vector<double>{1}), std::invalid_argument);
}

TEST(RankingTest, RunsThatMetTheSameFieldsArePairedBySeedBesideWelch)
{
    std::vector<uint64_t> Seeds;
    // Indexed by configuration in the plan's order: 0 is the first drug and 1 the second.
    std::vector<TSeedValues> BySeed(2);
    for (size_t i = 0; i < FirstDrug.size(); ++i) {
        Seeds.push_back(i + 1);
        BySeed[1].emplace_back(i + 1, SecondDrug[i]);
    }
    // In another order, and with a seed that the other configuration lacks: pairs are found by seed.
    for (size_t i = FirstDrug.size(); i-- > 0;)
        BySeed[0].emplace_back(i + 1, FirstDrug[i]);
    // Seed 99 has no partner and must be left out; a value as large as 100 would show in the
    // p-value if it were paired with anything.
    BySeed[0].emplace_back(99, 100.0);
    const minebots::detail::BatchPlan Plan({ParseGridAxis("drug=first,second")}, Seeds);
    const std::vector<TConfigurationSummary> Summary = {LastBestOf(FirstDrug), LastBestOf(SecondDrug)};
    std::ostringstream Paired;
    // The last argument adds the paired column; the seeds' values alone go into the ranking.
    WriteRankingCsv(Paired, Plan, RankConfigurations(Summary, BySeed), 5, true);
    std::istringstream Lines(Paired.str());
    std::string Line;
    std::getline(Lines, Line);
    EXPECT_EQ(Line, "rank,drug,generation,runs,best_mean,best_sd,ci95_low,ci95_high,p_value,paired_p_value");
    std::getline(Lines, Line);
    EXPECT_THAT(Line, StartsWith("1,second,5,10,")) << "the best has no test of its own";
    // Two empty fields at the end, for Welch's p and the paired one. The second drug leads with a
    // mean of 2.33 against 0.75.
    EXPECT_THAT(Line, EndsWith(",,"));
    std::getline(Lines, Line);
    EXPECT_THAT(Line, StartsWith("2,first,5,10,"));
    EXPECT_THAT(Line, EndsWith(",0.07939,0.002833"));

    // Without values by seed the column is gone from the header too, and Welch's p stays what it
    // was beside the paired test.
    std::ostringstream Unpaired;
    WriteRankingCsv(Unpaired, Plan, RankConfigurations(Summary), 5);
    EXPECT_THAT(Unpaired.str(), Not(HasSubstr("paired")));
    EXPECT_THAT(Unpaired.str(), EndsWith(",0.07939\n"));
    EXPECT_THAT(RankingTable(Plan, RankConfigurations(Summary, BySeed), 5, true), HasSubstr("paired p"));
}

}
