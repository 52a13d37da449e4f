#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "bench_support.h"
#include "io/checkpoint/checkpoint.h"
#include "io/runs/run.h"
#include "io/runs/run_keeper.h"

namespace {

std::filesystem::path CheckpointPath()
{
    return std::filesystem::temp_directory_path() / ("minebots-bench-" + std::to_string(getpid()) + ".json");
}

// A world of the shipped settings after one generation, as most checkpoints find it.
std::unique_ptr<minebots::detail::World> OneGenerationWorld()
{
    auto World = std::make_unique<minebots::detail::World>(ShippedSettings(), 1);
    do
        World->Controller.Update();
    while (World->Controller.GetTicks() != 0);
    return World;
}

// The part of a write that the run waits for: the text of the world.
void CheckpointTextOfAWorld(benchmark::State& State)
{
    const std::unique_ptr<minebots::detail::World> World = OneGenerationWorld();
    for (auto _ : State)
        benchmark::DoNotOptimize(CheckpointText(*World));
}
BENCHMARK(CheckpointTextOfAWorld)->Unit(benchmark::kMillisecond);

// Text, temporary file, flush to the disk and rename.
void WriteCheckpoint(benchmark::State& State)
{
    const std::unique_ptr<minebots::detail::World> World = OneGenerationWorld();
    const std::filesystem::path Path = CheckpointPath();
    for (auto _ : State)
        SaveCheckpoint(*World, Path);
    State.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Path));
    std::filesystem::remove(Path);
}
BENCHMARK(WriteCheckpoint)->Unit(benchmark::kMillisecond);

// File, JSON, a new world and its state.
void ReadCheckpoint(benchmark::State& State)
{
    const std::filesystem::path Path = CheckpointPath();
    SaveCheckpoint(*OneGenerationWorld(), Path);
    for (auto _ : State)
        benchmark::DoNotOptimize(LoadCheckpoint(Path));
    std::filesystem::remove(Path);
}
BENCHMARK(ReadCheckpoint)->Unit(benchmark::kMillisecond);

class TNoRows : public TRowSink {
public:
    void Write(std::string_view) override {}
};

// Generations of the shipped settings (the first argument) as --checkpoint runs them, a checkpoint at
// every generation number divisible by the second: the time that saving them costs the simulation's
// thread, as a share of the run without. The writer's thread formats and writes beside it.
void CheckpointShareOfARun(benchmark::State& State)
{
    const auto Generations = static_cast<int32_t>(State.range(0));
    const auto Every = static_cast<int32_t>(State.range(1));
    const std::filesystem::path Path = CheckpointPath();
    for (auto _ : State) {
        minebots::detail::World World(ShippedSettings(), 1);
        TKeepOptions Keep;
        Keep.CheckpointPath = Path.string();
        Keep.CheckpointEvery = Every;
        minebots::detail::RunKeeper Keeper(World, Keep);
        TNoRows Statistics;
        std::chrono::steady_clock::duration Keeping{};
        std::chrono::steady_clock::duration Last{};
        const auto Timed = [&](auto&& Call) {
            const auto Start = std::chrono::steady_clock::now();
            Call();
            Last = std::chrono::steady_clock::now() - Start;
            Keeping += Last;
        };
        TRunReport Report{Statistics};
        Report.AfterBreeding = [&](int32_t Generation) { Timed([&] { Keeper.AfterBreeding(Generation); }); };
        const auto Start = std::chrono::steady_clock::now();
        RunWithReport(World.Controller, Generations, Report);
        const auto LastSave = Last;
        Timed([&] { Keeper.Finish(); });
        const auto Total = std::chrono::steady_clock::now() - Start;
        State.counters["checkpoint_percent"]
            = 100.0 * std::chrono::duration<double>(Keeping).count() / std::chrono::duration<double>(Total - Keeping).count();
        State.counters["last_save_ms"] = std::chrono::duration<double, std::milli>(LastSave).count();
    }
    std::filesystem::remove(Path);
}
BENCHMARK(CheckpointShareOfARun)
    ->ArgNames({"generations", "every"})
    ->Args({200, 1})
    ->Args({2000, 1})
    ->Args({2000, 10})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}
