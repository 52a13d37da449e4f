#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "io/experiments/summary.h"
#include "statistics/student_t.h"

// A configuration's place by the best fitness of the last generation over its runs.
struct TRank {
    size_t Configuration = 0;
    TSample Best;
    TInterval Interval;           // 95 % confidence interval of the mean
    std::optional<double> PValue; // Welch's t-test against the first; none for the first and where no test is made
    // The paired t-test against the first over the seeds that both ran, for runs that met the same
    // fields; none otherwise, as PValue.
    std::optional<double> PairedPValue;
};

// The best fitness of the last generation of each run of a configuration, with the run's seed.
using TSeedValues = std::vector<std::pair<uint64_t, double>>;

// The configurations by their mean, highest first; equal means keep the plan's order. BySeed, one
// entry a configuration, is given for runs that met the same fields on the same seeds, and pairs them.
std::vector<TRank> RankConfigurations(const std::vector<TConfigurationSummary>& Summary, const std::vector<TSeedValues>& BySeed = {});

// rank,<grid keys...>,generation,runs,best_mean,best_sd,ci95_low,ci95_high,p_value, and with Paired
// a last column paired_p_value.
void WriteRankingCsv(std::ostream& Csv, const minebots::detail::BatchPlan& Plan, const std::vector<TRank>& Ranking,
    size_t Generation, bool Paired = false);

// The ranking as a table for the terminal, with a line that says what it ranks by.
std::string RankingTable(
    const minebots::detail::BatchPlan& Plan, const std::vector<TRank>& Ranking, size_t Generation, bool Paired = false);
