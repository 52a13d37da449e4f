#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One key of --grid KEY=V1,V2,...: its values as the user wrote them.
struct TGridAxis {
    std::string Key;
    std::vector<std::string> Values;
};

// One run of a batch: a configuration (one value of every grid key) and a seed.
struct TBatchRun {
    std::string Name; // such as "dMutationRate=0.05,seed=3"
    size_t Configuration = 0;
    uint64_t Seed = 0;
};

// Every combination of grid values and seeds: grid keys as given, their values as given,
// seeds innermost. Configuration c holds ConfigurationValues[c][a] for axis a.
struct TBatchPlan {
    std::vector<TGridAxis> Grid;
    std::vector<uint64_t> Seeds;
    std::vector<std::vector<std::string>> ConfigurationValues;
    std::vector<TBatchRun> Runs;

    TBatchPlan(std::vector<TGridAxis> Grid, std::vector<uint64_t> Seeds);

    // "KEY=VALUE,KEY=VALUE"; empty without a grid.
    std::string ConfigurationName(size_t Configuration) const;
    // The plan of some of its runs (indices in order) and of the configurations that they belong to.
    TBatchPlan Only(const std::vector<size_t>& Kept) const;
};

// A batch is planned in whole before it starts: more runs than this is a typing error, not a batch.
inline constexpr uint64_t MostRuns = 1'000'000;

// Raises minebots::Error when the grid and the seeds make more than MostRuns runs.
void CheckRunCount(const std::vector<TGridAxis>& Grid, size_t Seeds);

// "1-10,20": decimal seeds and inclusive ranges, each seed once. Raises minebots::Error.
std::vector<uint64_t> ParseSeedList(std::string_view Text);

// "KEY=V1,V2,...", each value once. Raises minebots::Error.
TGridAxis ParseGridAxis(std::string_view Text);

// Where a run's statistics go, relative to the batch's folder.
std::string RunFileName(const TBatchRun& Run);

// Where a run's checkpoint goes, relative to the batch's folder.
std::string CheckpointFileName(const TBatchRun& Run);
