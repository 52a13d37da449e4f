/*
 * Reads the CSV that one run leaves, reduces many runs to statistics per configuration and
 * generation, and prints these as one CSV. ReadRunStatistics yields a history whose entry k is
 * generation k + 1, and Summarize takes a vector of such histories in the order of the plan's
 * runs. It passes the values of one generation across the runs to SpreadOf. WriteSummaryCsv then
 * walks the summaries in configuration order, so the output follows the plan alone.
 */
#include "io/experiments/summary.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/foundation/faults.h"
#include "core/foundation/ini_values.h"
#include "core/foundation/number_text.h"

namespace {

const char* const RunHeader = "generation,best_fitness,average_fitness";

// A field of a row written by the runner, read back to the same double.
double ReadNumber(std::string_view Field, size_t Row)
{
    // An empty optional marks a field that does not parse; the row number goes into the message
    // only.
    const std::optional<double> Value = ReadIniReal(Field);
    if (!Value)
        throw minebots::Error("row " + std::to_string(Row) + ": \"" + std::string(Field) + "\" is not a number");
    return *Value;
}

}

minebots::RunHistory ReadRunStatistics(std::istream& Csv, int32_t Generations, TRowsWanted Wanted)
{
    std::string Line;
    // The header is compared whole, so an extra space or a trailing carriage return is refused
    // too.
    if (!std::getline(Csv, Line) || Line != RunHeader)
        throw minebots::Error(std::string("the first line is not ") + RunHeader);
    minebots::RunHistory Statistics;
    for (size_t Row = 1; std::getline(Csv, Line); ++Row) {
        const size_t First = Line.find(',');
        // Without a first comma the search stops here, since npos + 1 would wrap to 0. In
        // "3,10.5,7.25" First is 1 and Second is 6, so the middle field starts at 2 and has 6 - 1
        // - 1 = 4 characters.
        const size_t Second = First == std::string::npos ? First : Line.find(',', First + 1);
        if (Second == std::string::npos || Line.find(',', Second + 1) != std::string::npos)
            throw minebots::Error("row " + std::to_string(Row) + " does not have three fields");
        const std::string_view Text(Line);
        // Generations must count up from 1 without gap or repeat, because the vectors keep no
        // generation number, only the position.
        if (ReadNumber(Text.substr(0, First), Row) != static_cast<double>(Row))
            throw minebots::Error("row " + std::to_string(Row) + " is not generation " + std::to_string(Row));
        Statistics.Best.push_back(ReadNumber(Text.substr(First + 1, Second - First - 1), Row));
        Statistics.Average.push_back(ReadNumber(Text.substr(Second + 1), Row));
    }
    const size_t Rows = Statistics.Best.size();
    // More rows than Generations are refused in both modes; fewer, even none, pass only with
    // AtMost.
    if (Rows > static_cast<size_t>(Generations) || (Wanted == TRowsWanted::All && Rows < static_cast<size_t>(Generations)))
        throw minebots::Error(
            "it holds " + std::to_string(Statistics.Best.size()) + " of " + std::to_string(Generations) + " generations");
    return Statistics;
}

TSpread SpreadOf(const std::vector<double>& Values)
{
    TSpread Spread;
    // No values give all zeros; going on would divide by zero and dereference the end iterator.
    if (Values.empty())
        return Spread;
    double Sum = 0;
    for (double Value : Values)
        Sum += Value;
    Spread.Mean = Sum / static_cast<double>(Values.size());
    double Squares = 0;
    for (double Value : Values)
        Squares += (Value - Spread.Mean) * (Value - Spread.Mean);
    // Dividing by n - 1 needs two values. For 1, 2, 3 the mean is 2, the squares sum to 2, and Sd
    // is sqrt(2 / 2) = 1.
    Spread.Sd = Values.size() > 1 ? std::sqrt(Squares / static_cast<double>(Values.size() - 1)) : 0;
    Spread.Min = *std::min_element(Values.begin(), Values.end());
    Spread.Max = *std::max_element(Values.begin(), Values.end());
    return Spread;
}

std::vector<TConfigurationSummary> Summarize(
    const minebots::detail::BatchPlan& Plan, const std::vector<minebots::RunHistory>& Runs)
{
    std::vector<TConfigurationSummary> Summary(Plan.ConfigurationValues.size());
    for (size_t c = 0; c < Summary.size(); ++c) {
        std::vector<const minebots::RunHistory*> Members;
        // Runs is indexed by the plan's run number, so it needs an entry for each planned run.
        for (size_t r = 0; r < Plan.Runs.size(); ++r)
            if (Plan.Runs[r].Configuration == c)
                Members.push_back(&Runs[r]);
        Summary[c].Runs = Members.size();
        // The first member sets the length, and at() below throws if another member is shorter. A
        // configuration without runs gets no entries and so no rows in the CSV.
        const size_t Generations = Members.empty() ? 0 : Members.front()->Best.size();
        for (size_t k = 0; k < Generations; ++k) {
            std::vector<double> Best, Average;
            for (const minebots::RunHistory* Run : Members) {
                Best.push_back(Run->Best.at(k));
                Average.push_back(Run->Average.at(k));
            }
            Summary[c].Best.push_back(SpreadOf(Best));
            Summary[c].Average.push_back(SpreadOf(Average));
        }
    }
    return Summary;
}

void WriteSummaryCsv(
    std::ostream& Csv, const minebots::detail::BatchPlan& Plan, const std::vector<TConfigurationSummary>& Summary)
{
    for (const minebots::GridAxis& Axis : Plan.Grid)
        Csv << Axis.Key << ',';
    Csv << "generation,runs,best_mean,best_sd,best_min,best_max,average_mean,average_sd,average_min,average_max\n";
    for (size_t c = 0; c < Summary.size(); ++c)
        for (size_t k = 0; k < Summary[c].Best.size(); ++k) {
            // The values must stand in the order of Plan.Grid, whose keys head these columns.
            for (const std::string& Value : Plan.ConfigurationValues[c])
                Csv << Value << ',';
            Csv << k + 1 << ',' << Summary[c].Runs;
            for (const TSpread& Spread : {Summary[c].Best[k], Summary[c].Average[k]})
                Csv << ',' << TNumberText(Spread.Mean) << ',' << TNumberText(Spread.Sd) << ',' << TNumberText(Spread.Min) << ','
                    << TNumberText(Spread.Max);
            Csv << '\n';
        }
}
