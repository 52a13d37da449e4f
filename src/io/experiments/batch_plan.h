#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "minebots/batch_run.h"

namespace minebots::detail {

// Every combination of grid values and seeds: grid keys as given, their values as given,
// seeds innermost. Configuration c holds ConfigurationValues[c][a] for axis a.
struct BatchPlan {
    std::vector<minebots::GridAxis> Grid;
    std::vector<uint64_t> Seeds;
    std::vector<std::vector<std::string>> ConfigurationValues;
    std::vector<minebots::BatchRun> Runs;

    BatchPlan(std::vector<minebots::GridAxis> Grid, std::vector<uint64_t> Seeds);

    // "KEY=VALUE,KEY=VALUE"; empty without a grid.
    std::string ConfigurationName(size_t Configuration) const;
    // The plan of some of its runs (indices in order) and of the configurations that they belong to.
    BatchPlan Only(const std::vector<size_t>& Kept) const;
};

}

// A batch is planned in whole before it starts: more runs than this is a typing error, not a batch.
inline constexpr uint64_t MostRuns = 1'000'000;

// Raises minebots::Error when the grid and the seeds make more than MostRuns runs.
void CheckRunCount(const std::vector<minebots::GridAxis>& Grid, size_t Seeds);

// "1-10,20": decimal seeds and inclusive ranges, each seed once. Raises minebots::Error.
std::vector<uint64_t> ParseSeedList(std::string_view Text);

// "KEY=V1,V2,...", each value once. Raises minebots::Error.
minebots::GridAxis ParseGridAxis(std::string_view Text);

// Where a run's statistics go, relative to the batch's folder.
std::string RunFileName(const minebots::BatchRun& Run);

// Where a run's checkpoint goes, relative to the batch's folder.
std::string CheckpointFileName(const minebots::BatchRun& Run);
