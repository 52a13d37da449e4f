#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "minebots/batch_run.h"
#include "minebots/settings.h"

namespace minebots {

// Every combination of grid values and seeds: grid keys in order, named as in Params.ini, their values
// as given, seeds innermost. Raises SettingsError for a grid key or value that cannot be read, and
// Error, as the command line refuses them, for a seed twice, a key twice (in any spelling), a key
// without values and a value twice.
class BatchPlan {
public:
    // The runs of Base with every combination of Grid's values, each with every seed; with SameFields
    // the runs of one seed meet the same fields (WorldOptions::SameFields).
    BatchPlan(const Settings& Base, std::vector<uint64_t> Seeds, std::vector<GridAxis> Grid = {}, bool SameFields = false);

    // The runs in order, and the number of configurations they share out.
    const std::vector<BatchRun>& Runs() const { return FRuns; }
    size_t ConfigurationCount() const { return FConfigurations.size(); }
    // The base settings with the configuration's grid values.
    const Settings& SettingsOf(size_t Configuration) const { return FConfigurations[Configuration]; }
    // The grid and the seeds as given.
    const std::vector<GridAxis>& Grid() const { return FGrid; }
    const std::vector<uint64_t>& Seeds() const { return FSeeds; }
    bool SameFields() const { return FSameFields; }

private:
    std::vector<GridAxis> FGrid;
    std::vector<uint64_t> FSeeds;
    std::vector<Settings> FConfigurations;
    std::vector<BatchRun> FRuns;
    bool FSameFields = false;
};

// The most memory one world may take, and several that run at once together; settings that need
// more are refused before anything is allocated.
double WorldMemoryLimit();
// The bytes a world of these settings needs at its largest, during breeding.
double WorldBytes(const Settings& Of);
// Raises Error when worlds that each fit, run at once, would together take more than WorldMemoryLimit.
// Why names what runs them at once, such as "--jobs 8".
void CheckWorldsFitInMemory(std::span<const Settings> AtOnce, const std::string& Why);

// One run of a plan, as `minebots-headless --seed S --set ...` would run it.
// ShouldStop, asked between frames, may end it early, with the generations completed. std::out_of_range
// for a run past the plan's last.
RunHistory RunOne(const BatchPlan& Plan, size_t Run, int32_t Generations, const std::function<bool()>& ShouldStop = {});

// The text of summary.csv: one row per configuration and generation, aggregated in run order.
// Histories[r] belongs to Plan.Runs()[r].
std::string SummaryCsv(const BatchPlan& Plan, const std::vector<RunHistory>& Histories);

// Runs every run of the plan on Jobs threads (0: one per core of the process's CPU mask) and returns
// its histories in run order. A failed run stops the batch: the first failure is raised once the
// running runs end.
// ShouldStop, asked between frames from the batch's threads, may end it early: no further run starts,
// the running ones stop, and Error is raised.
std::vector<RunHistory> RunBatch(
    const BatchPlan& Plan, int32_t Generations, size_t Jobs = 0, const std::function<bool()>& ShouldStop = {});

}
