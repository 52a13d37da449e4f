/*
 * Expands a grid of setting values and a list of seeds into named runs, plays them on several
 * threads and writes their summary. Building a plan stores the resulting settings and runs;
 * running and summarizing then refer to a run by its index in that list, so histories must keep
 * the same order.
 */
#include "minebots/batch.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "api/internal_errors.h"
#include "io/experiments/batch_plan.h"
#include "io/experiments/batch_runner.h"
#include "io/experiments/summary.h"
#include "minebots/world.h"

namespace minebots {

namespace {

TBatchPlan InternalPlan(const BatchPlan& Plan)
{
    std::vector<TGridAxis> Grid;
    for (const GridAxis& Axis : Plan.Grid())
        Grid.push_back({Axis.Key, Axis.Values});
    return TBatchPlan(std::move(Grid), Plan.Seeds());
}

// Keeps the first failure of a batch, to raise it once the batch has ended.
class TFailureKeeper final : public TBatchObserver {
public:
    void Started(size_t) override {}
    void Finished(size_t) override {}
    void Failed(size_t Run, const std::string& Message) override
    {
        // Threads may report failures out of order, so the lowest run number wins, not the
        // earliest arrival: failures of runs 5, 2 and 7, in that order, leave run 2.
        if (!FFirst || Run < FFirst->first)
            FFirst.emplace(Run, Message);
    }
    const std::optional<std::pair<size_t, std::string>>& First() const { return FFirst; }

private:
    std::optional<std::pair<size_t, std::string>> FFirst;
};

}

BatchPlan::BatchPlan(const Settings& Base, std::vector<uint64_t> Seeds, std::vector<GridAxis> Grid)
    : FGrid(std::move(Grid)), FSeeds(std::move(Seeds))
{
    // InternalPlan reads the grid and seeds back through this object, so both members have to be
    // filled first, as the initializer list does.
    const TBatchPlan Plan = InternalPlan(*this);
    for (const std::vector<std::string>& Values : Plan.ConfigurationValues) {
        Settings Configuration = Base;
        // Values holds one text per axis, in grid order. With raises SettingsError for a bad key
        // or value, which ends the construction.
        for (size_t Axis = 0; Axis < FGrid.size(); ++Axis)
            Configuration = Configuration.With(FGrid[Axis].Key, Values[Axis]);
        FConfigurations.push_back(std::move(Configuration));
    }
    for (const TBatchRun& Run : Plan.Runs)
        FRuns.push_back({Run.Name, Run.Configuration, Run.Seed});
}

RunHistory RunOne(const BatchPlan& Plan, size_t Run, int32_t Generations)
{
    const BatchRun& One = Plan.Runs().at(Run);
    World Simulation(Plan.SettingsOf(One.Configuration), One.Seed);
    Simulation.RunGenerations(Generations);
    // Both histories are views into Simulation, which ends with this function, so the return
    // copies their values out.
    const auto Best = Simulation.BestHistory();
    const auto Average = Simulation.AverageHistory();
    return {{Best.begin(), Best.end()}, {Average.begin(), Average.end()}};
}

std::string SummaryCsv(const BatchPlan& Plan, const std::vector<RunHistory>& Histories)
{
    if (Histories.size() != Plan.Runs().size())
        throw Error("the summary needs one history for each of the " + std::to_string(Plan.Runs().size()) + " runs, not "
            + std::to_string(Histories.size()));
    std::vector<TRunStatistics> Runs;
    Runs.reserve(Histories.size());
    for (const RunHistory& History : Histories)
        Runs.push_back({History.Best, History.Average});
    const TBatchPlan Internal = InternalPlan(Plan);
    std::ostringstream Csv;
    Translated([&] { WriteSummaryCsv(Csv, Internal, Summarize(Internal, Runs)); });
    return Csv.str();
}

std::vector<RunHistory> RunBatch(const BatchPlan& Plan, int32_t Generations, size_t Jobs)
{
    const size_t Runs = Plan.Runs().size();
    // hardware_concurrency may answer 0 when the count is unknown, hence the floor of one job.
    if (Jobs == 0)
        Jobs = std::max(1u, std::thread::hardware_concurrency());
    // Sized before the batch starts: each run assigns its own slot, so the finishing order does
    // not matter.
    std::vector<RunHistory> Histories(Runs);
    TFailureKeeper Failures;
    ::RunBatch(
        Runs, Jobs, [&](size_t Run) { Histories[Run] = RunOne(Plan, Run, Generations); }, [] { return false; }, Failures);
    if (const auto& First = Failures.First())
        throw Error(Plan.Runs()[First->first].Name + ": " + First->second);
    return Histories;
}

}
