/*
 * Ranks the configurations of a batch by their mean best fitness and writes the ranking as CSV or
 * as a text table. RankConfigurations sorts first and then tests every later rank against the
 * first, so the writers only format what it stored. Each rank keeps its configuration's index in
 * the plan, through which the writers find the grid values.
 */
#include "statistics/ranking.h"

#include <algorithm>

#include "core/foundation/number_text.h"

namespace {

// Four significant digits: as far as a test on a few runs can tell.
std::string Significant(double Value)
{
    return GeneralNumberText(Value, 4);
}

// A test that was not made gives an empty cell, so the row keeps its number of columns.
std::string PValueText(const std::optional<double>& PValue)
{
    return PValue ? Significant(*PValue) : std::string();
}

// The paired test of B against A over the seeds that both hold, in A's order.
std::optional<double> PairedBySeed(const TSeedValues& A, const TSeedValues& B)
{
    // First and Second grow together, so equal positions hold the same seed. If A has seeds 1, 2,
    // 3 and B has 3, 1, the pairs are those of seeds 1 and 3. With fewer than two pairs the result
    // is none.
    std::vector<double> First;
    std::vector<double> Second;
    for (const auto& [Seed, Value] : A)
        if (const auto Found = std::find_if(B.begin(), B.end(), [Key = Seed](const auto& Entry) { return Entry.first == Key; });
            Found != B.end()) {
            First.push_back(Value);
            Second.push_back(Found->second);
        }
    return PairedPValue(First, Second);
}

std::vector<std::string> Padded(std::vector<std::string> Cells, const std::vector<size_t>& Widths)
{
    // The larger of the two sizes keeps resize from cutting a cell that is longer than its column.
    for (size_t i = 0; i < Cells.size(); ++i)
        Cells[i].resize(std::max(Widths[i], Cells[i].size()), ' ');
    return Cells;
}

}

std::vector<TRank> RankConfigurations(const std::vector<TConfigurationSummary>& Summary, const std::vector<TSeedValues>& BySeed)
{
    std::vector<TRank> Ranking;
    for (size_t c = 0; c < Summary.size(); ++c) {
        // A configuration without any generation still gets a rank, with a default spread.
        const TSpread Last = Summary[c].Best.empty() ? TSpread{} : Summary[c].Best.back();
        const TSample Best{Last.Mean, Last.Sd, Summary[c].Runs};
        // The index c is stored because the sort below moves the entries away from the plan's
        // order.
        Ranking.push_back({c, Best, ConfidenceInterval95(Best), std::nullopt, std::nullopt});
    }
    // Has to come before the tests, which take the front entry as the one to compare with.
    std::stable_sort(Ranking.begin(), Ranking.end(), [](const TRank& A, const TRank& B) { return A.Best.Mean > B.Best.Mean; });
    for (size_t r = 1; r < Ranking.size(); ++r) {
        Ranking[r].PValue = WelchPValue(Ranking.front().Best, Ranking[r].Best);
        // BySeed is indexed by the plan's order, not by rank, so when it is given it needs an
        // entry for every configuration.
        if (!BySeed.empty())
            Ranking[r].PairedPValue = PairedBySeed(BySeed[Ranking.front().Configuration], BySeed[Ranking[r].Configuration]);
    }
    return Ranking;
}

void WriteRankingCsv(
    std::ostream& Csv, const minebots::detail::BatchPlan& Plan, const std::vector<TRank>& Ranking, size_t Generation, bool Paired)
{
    Csv << "rank,";
    for (const minebots::GridAxis& Axis : Plan.Grid)
        Csv << Axis.Key << ',';
    Csv << "generation,runs,best_mean,best_sd,ci95_low,ci95_high,p_value" << (Paired ? ",paired_p_value\n" : "\n");
    for (size_t r = 0; r < Ranking.size(); ++r) {
        const TRank& Rank = Ranking[r];
        Csv << r + 1 << ',';
        for (const std::string& Value : Plan.ConfigurationValues[Rank.Configuration])
            Csv << Value << ',';
        // Mean and deviation go through TNumberText, while the interval and the p-values are cut
        // to four significant digits.
        Csv << Generation << ',' << Rank.Best.Count << ',' << TNumberText(Rank.Best.Mean) << ',' << TNumberText(Rank.Best.Sd)
            << ',' << Significant(Rank.Interval.Low) << ',' << Significant(Rank.Interval.High) << ',' << PValueText(Rank.PValue);
        if (Paired)
            Csv << ',' << PValueText(Rank.PairedPValue);
        Csv << '\n';
    }
}

std::string RankingTable(
    const minebots::detail::BatchPlan& Plan, const std::vector<TRank>& Ranking, size_t Generation, bool Paired)
{
    std::vector<std::vector<std::string>> Rows;
    std::vector<std::string> Header = {"rank"};
    for (const minebots::GridAxis& Axis : Plan.Grid)
        Header.push_back(Axis.Key);
    // The rows below must add their cells in this order and number, as Widths has one entry for
    // each header cell.
    Header.insert(Header.end(), {"runs", "mean", "sd", "95 % interval", "p"});
    if (Paired)
        Header.emplace_back("paired p");
    Rows.push_back(Header);
    for (size_t r = 0; r < Ranking.size(); ++r) {
        const TRank& Rank = Ranking[r];
        std::vector<std::string> Row = {std::to_string(r + 1)};
        for (const std::string& Value : Plan.ConfigurationValues[Rank.Configuration])
            Row.push_back(Value);
        Row.insert(Row.end(),
            {std::to_string(Rank.Best.Count), Significant(Rank.Best.Mean), Significant(Rank.Best.Sd),
                Significant(Rank.Interval.Low) + " to " + Significant(Rank.Interval.High), PValueText(Rank.PValue)});
        if (Paired)
            Row.push_back(PValueText(Rank.PairedPValue));
        Rows.push_back(Row);
    }
    std::vector<size_t> Widths(Header.size(), 0);
    for (const std::vector<std::string>& Row : Rows)
        for (size_t i = 0; i < Row.size(); ++i)
            Widths[i] = std::max(Widths[i], Row[i].size());
    std::string Table = "Ranking by the mean best fitness of generation " + std::to_string(Generation)
        + "; p: Welch's t-test against rank 1" + (Paired ? "; paired p: the paired t-test against rank 1 by seed, on the same fields" : "")
        + '\n';
    for (const std::vector<std::string>& Row : Rows) {
        std::string Line;
        for (const std::string& Cell : Padded(Row, Widths))
            Line += Cell + "  ";
        // Drops the padding after the last filled cell, as in the row of rank 1, whose p is empty.
        Table += Line.substr(0, Line.find_last_not_of(' ') + 1) + '\n';
    }
    return Table;
}
