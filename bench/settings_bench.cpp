// Reading a settings file must stay linear in its size, also for a file without line breaks.
#include <benchmark/benchmark.h>

#include <string>

#include "core/foundation/params.h"

static void BM_SettingsWithoutLineBreaks(benchmark::State& State)
{
    const std::string Text = "[Settings]\niNumSweepers=30\n;" + std::string(static_cast<size_t>(State.range(0)), 'a');
    for (auto _ : State)
        benchmark::DoNotOptimize(TParams::FromText(Text));
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * State.range(0));
    State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_SettingsWithoutLineBreaks)->RangeMultiplier(4)->Range(1 << 16, 1 << 24)->Complexity(benchmark::oN);
