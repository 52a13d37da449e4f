// Runs per second of a batch on 1, 2, 4 and all cores. The goal: with N jobs at least 0.8 x N
// times the rate of one, up to the number of physical cores.
#include <benchmark/benchmark.h>

#include <thread>

#include "bench_support.h"
#include "core/simulation/controller.h"
#include "io/experiments/batch_runner.h"
#include "io/runs/run.h"

namespace {

class TQuiet : public TBatchObserver {
public:
    void Started(size_t) override {}
    void Finished(size_t) override {}
    void Failed(size_t, const std::string& Message) override { throw std::runtime_error(Message); }
};

// Four runs a job, each of five generations of the shipped settings, as the batch runs them.
void BatchRuns(benchmark::State& State)
{
    const TParams Settings = ShippedSettings();
    const size_t Jobs = static_cast<size_t>(State.range(0));
    const size_t Runs = 4 * Jobs;
    TQuiet Quiet;
    for (auto _ : State) {
        RunOnThreads(
            Runs, Jobs,
            [&](size_t Run) {
                minebots::detail::World World(Settings, Run + 1);
                TRowText Statistics;
                RunWithReport(World.Controller, 5, {Statistics});
                benchmark::DoNotOptimize(Statistics.Text);
            },
            [] { return false; }, Quiet);
    }
    State.counters["runs_per_second"]
        = benchmark::Counter(static_cast<double>(State.iterations() * Runs), benchmark::Counter::kIsRate);
}
BENCHMARK(BatchRuns)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(std::max(1u, std::thread::hardware_concurrency()))
    ->ArgName("jobs")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}
