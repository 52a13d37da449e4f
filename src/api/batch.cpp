/*
 * Plans and runs batches of simulations: a plan combines grid axes of setting values with seeds,
 * RunBatch plays its runs on several threads, and SummaryCsv turns the finished histories into CSV
 * text. The plan's constructor checks grid and seeds before expanding them, so a finished plan
 * holds no repeated seed or key. A history sits at the index its run has in Plan.Runs(), and that
 * index alone ties results, run names and summary together. The memory functions work from
 * settings only, before a world is built, and RunBatch does not call them itself.
 */
#include "minebots/batch.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "api/internal_errors.h"
#include "api/settings_access.h"
#include "core/foundation/setting_keys.h"
#include "core/simulation/world_size.h"
#include "io/experiments/batch_plan.h"
#include "io/experiments/batch_runner.h"
#include "io/experiments/summary.h"
#include "minebots/world.h"

namespace minebots {

namespace {

// Keeps the first failure of a batch, to raise it once the batch has ended.
class TFailureKeeper final : public TBatchObserver {
public:
    void Started(size_t) override {}
    void Finished(size_t) override {}
    // Runs may fail in any order, so the lowest run number wins: run 5 failing and then run 2
    // leaves the message of run 2. It takes no lock of its own, so the calls must come one at a
    // time.
    void Failed(size_t Run, const std::string& Message) override
    {
        if (!FFirst || Run < FFirst->first)
            FFirst.emplace(Run, Message);
    }
    const std::optional<std::pair<size_t, std::string>>& First() const { return FFirst; }

private:
    std::optional<std::pair<size_t, std::string>> FFirst;
};

// The rules of the command line's --seeds and --grid: each seed once, each key once whatever its
// spelling, and each value once, with at least one value. The keys take their names in Params.ini.
void CheckPlanned(std::vector<GridAxis>& Grid, const std::vector<uint64_t>& Seeds)
{
    std::set<uint64_t> Seen;
    for (const uint64_t Seed : Seeds)
        if (!Seen.insert(Seed).second)
            throw Error("the seed " + std::to_string(Seed) + " comes twice");
    for (size_t a = 0; a < Grid.size(); ++a) {
        GridAxis& Axis = Grid[a];
        // Taking the table's spelling first lets the comparison below catch one key written in two
        // ways. A key that is not found stays as it was given.
        if (const TSettingKey* Key = FindSettingKey(Axis.Key))
            Axis.Key = Key->Name;
        for (size_t b = 0; b < a; ++b)
            if (Grid[b].Key == Axis.Key)
                throw Error("the grid gives " + Axis.Key + " twice");
        if (Axis.Values.empty())
            throw Error("the grid gives " + Axis.Key + " no values");
        // The search covers only the values before this one and ends at Value itself when none
        // matches, so any other result is a repeat. Values are compared as text, so 1 and 1.0
        // count as two values.
        for (auto Value = Axis.Values.begin(); Value != Axis.Values.end(); ++Value)
            if (std::find(Axis.Values.begin(), Value, *Value) != Value)
                throw Error("the grid gives " + Axis.Key + " the value " + *Value + " twice");
    }
}

}

BatchPlan::BatchPlan(const Settings& Base, std::vector<uint64_t> Seeds, std::vector<GridAxis> Grid, bool SameFields)
    : FGrid(std::move(Grid)), FSeeds(std::move(Seeds)), FSameFields(SameFields)
{
    // Works on the members because the parameters have been moved from. It may respell the keys in
    // FGrid, so it has to come before the plan is expanded.
    CheckPlanned(FGrid, FSeeds);
    const detail::BatchPlan Plan(FGrid, FSeeds);
    for (const std::vector<std::string>& Values : Plan.ConfigurationValues) {
        Settings Configuration = Base;
        // Values holds one entry for each axis, in the order of FGrid. With returns a changed
        // copy, so Base stays the starting point of every configuration.
        for (size_t Axis = 0; Axis < FGrid.size(); ++Axis)
            Configuration = Configuration.With(FGrid[Axis].Key, Values[Axis]);
        FConfigurations.push_back(std::move(Configuration));
    }
    FRuns = Plan.Runs;
}

double WorldMemoryLimit()
{
    return ::WorldMemoryLimit;
}

double WorldBytes(const Settings& Of)
{
    return PeakWorldBytes(SettingsAccess::Values(Of));
}

// The values are gathered into one list because the check is on the worlds' memory together, not
// one by one.
void CheckWorldsFitInMemory(std::span<const Settings> AtOnce, const std::string& Why)
{
    std::vector<TParams> Values;
    Values.reserve(AtOnce.size());
    for (const Settings& Each : AtOnce)
        Values.push_back(SettingsAccess::Values(Each));
    CheckWorldsFitTogether(Values, Why);
}

// The histories are copied because World hands out spans into storage that dies with Simulation. A
// stop request is no error here: the histories just come back shorter, and RunBatch turns the stop
// into an error.
RunHistory RunOne(const BatchPlan& Plan, size_t Run, int32_t Generations, const std::function<bool()>& ShouldStop)
{
    const BatchRun& One = ItemAt(Plan.Runs(), Run, "run");
    WorldOptions Options;
    Options.SameFields = Plan.SameFields();
    World Simulation(Plan.SettingsOf(One.Configuration), One.Seed, Options);
    Simulation.RunGenerations(Generations, ShouldStop);
    const auto Best = Simulation.BestHistory();
    const auto Average = Simulation.AverageHistory();
    return {{Best.begin(), Best.end()}, {Average.begin(), Average.end()}};
}

std::string SummaryCsv(const BatchPlan& Plan, const std::vector<RunHistory>& Histories)
{
    if (Histories.size() != Plan.Runs().size())
        throw Error("the summary needs one history for each of the " + std::to_string(Plan.Runs().size()) + " runs, not "
            + std::to_string(Histories.size()));
    // The plan keeps only the configurations and runs it got from the internal plan, so that one
    // is built again from the checked grid and seeds.
    const detail::BatchPlan Internal(Plan.Grid(), Plan.Seeds());
    std::ostringstream Csv;
    WriteSummaryCsv(Csv, Internal, Summarize(Internal, Histories));
    return Csv.str();
}

std::vector<RunHistory> RunBatch(
    const BatchPlan& Plan, int32_t Generations, size_t Jobs, const std::function<bool()>& ShouldStop)
{
    const size_t Runs = Plan.Runs().size();
    // Zero jobs asks for as many as there are usable cores.
    if (Jobs == 0)
        Jobs = UsableCores();
    // Sized before the threads start, so each run writes to an element of its own and the vector
    // never reallocates under them.
    std::vector<RunHistory> Histories(Runs);
    TFailureKeeper Failures;
    ::RunOnThreads(
        Runs, Jobs, [&](size_t Run) { Histories[Run] = RunOne(Plan, Run, Generations, ShouldStop); },
        [&] { return ShouldStop && ShouldStop(); }, Failures);
    // A failed run is reported ahead of a stop, under the run's name.
    if (const auto& First = Failures.First())
        throw Error(Plan.Runs()[First->first].Name + ": " + First->second);
    // A stop leaves histories short or empty, so none are returned. ShouldStop is asked afresh
    // here, so once it has answered true it must go on doing so.
    if (ShouldStop && ShouldStop())
        throw Error("the batch was stopped before its end");
    return Histories;
}

}
