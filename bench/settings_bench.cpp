// Reading a settings file must stay linear in its size, also for a file without line breaks, and as
// fast for unknown keys as for known ones.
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

// Long names that are no setting, one a line: only the first few warnings name the nearest key.
static void BM_SettingsOfUnknownKeys(benchmark::State& State)
{
    std::string Text = "[Settings]\n";
    while (Text.size() < static_cast<size_t>(State.range(0)))
        Text += std::string(150, 'x') + std::to_string(Text.size()) + "=1\n";
    for (auto _ : State)
        benchmark::DoNotOptimize(TParams::FromText(Text));
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * State.range(0));
    State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_SettingsOfUnknownKeys)->RangeMultiplier(4)->Range(1 << 16, 1 << 24)->Complexity(benchmark::oN);
