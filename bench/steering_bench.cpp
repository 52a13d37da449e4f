#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "minebots/steered_worlds.h"

namespace {

// A frame of range(0) one-sweeper worlds steered from outside, as the vector environment steps
// them: the library's share of its step. Goal: 3 M agent-steps a second or more on one core with 64.
void SteeredFrame(benchmark::State& State)
{
    const auto Count = static_cast<size_t>(State.range(0));
    const minebots::Settings Values
        = minebots::Settings().With("iNumSweepers", 1).With("iNumElite", 0).With("iNumTicks", 1 << 30);
    std::vector<uint64_t> Seeds(Count);
    std::iota(Seeds.begin(), Seeds.end(), uint64_t{1});
    minebots::SteeredWorlds Worlds(Values, Seeds);
    std::vector<double> Tracks(2 * Count, 0.5);
    std::vector<double> Rewards(Count);
    std::vector<double> Observations(minebots::World::ObservationSize * Count);
    for (auto _ : State) {
        Worlds.Steer(Tracks, Rewards, Observations);
        benchmark::DoNotOptimize(Observations.data());
    }
    State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Count));
}
BENCHMARK(SteeredFrame)->Arg(64)->Unit(benchmark::kMicrosecond);

}
