#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/simulation/controller.h"
#include "io/runs/recording.h"

namespace {

// A GIF of 600 frames of the shipped world, with trails, legend and caption: one generation of 599
// frames and its first. Goal: well under a second.
void Record600Frames(benchmark::State& State)
{
    TParams Settings = ShippedSettings();
    Settings.iNumTicks = 599;
    minebots::RecordOptions Choices;
    Choices.Generations = {0};
    for (auto _ : State) {
        minebots::detail::World World(Settings, 1);
        benchmark::DoNotOptimize(RecordRun(World, Choices).size());
    }
}
BENCHMARK(Record600Frames)->Unit(benchmark::kMillisecond);

}
