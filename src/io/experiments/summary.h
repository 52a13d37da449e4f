#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "io/experiments/batch_plan.h"

// How many rows a run's file must hold: all the batch's generations, or at most those, for a run that
// has not finished.
enum class TRowsWanted { All, AtMost };

// Reads a run's statistics CSV (generation,best_fitness,average_fitness). Raises minebots::Error
// for anything else, and when it does not hold the rows wanted of Generations.
minebots::RunHistory ReadRunStatistics(std::istream& Csv, int32_t Generations, TRowsWanted Wanted = TRowsWanted::All);

// One value across the runs of a configuration; Sd is the sample standard deviation, 0 for one run.
struct TSpread {
    double Mean = 0;
    double Sd = 0;
    double Min = 0;
    double Max = 0;
};

// Values aggregated in the order given, so the result never depends on which run finished first.
TSpread SpreadOf(const std::vector<double>& Values);

struct TConfigurationSummary {
    size_t Runs = 0;
    std::vector<TSpread> Best; // entry k: generation k + 1
    std::vector<TSpread> Average;
};

// One summary per configuration of the plan; Runs[r] holds the statistics of Plan.Runs[r].
std::vector<TConfigurationSummary> Summarize(
    const minebots::detail::BatchPlan& Plan, const std::vector<minebots::RunHistory>& Runs);

// <grid keys...>,generation,runs,best_mean,best_sd,best_min,best_max,average_mean,average_sd,average_min,average_max
void WriteSummaryCsv(
    std::ostream& Csv, const minebots::detail::BatchPlan& Plan, const std::vector<TConfigurationSummary>& Summary);
