// Frames per second of the window in fast mode, on Qt's offscreen platform, against the
// headless runner's loop; the window's share of the runner's rate should stay at 0.95 or more,
// also late in a long run, whose graph has a vertex for every generation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "app/main_window.h"
#include "bench_support.h"
#include "cli/frame_environment.h"
#include "io/checkpoint/checkpoint.h"
#include "io/checkpoint/checkpoint_snapshot.h"
#include "io/runs/run.h"
#include "minebots/world.h"

namespace {

class TSilentReporter : public TErrorReporter {
public:
    void Report(const std::string& Message) override { throw std::runtime_error(Message); }
};

int64_t FramesRun(const TController& Controller)
{
    return int64_t{Controller.GetGenerations()} * (Controller.GetSettings().iNumTicks + 1) + Controller.GetTicks();
}

int64_t FramesRun(const minebots::World& World)
{
    return int64_t{World.Generation()} * (World.GetSettings().GetInteger("iNumTicks") + 1) + World.Frame();
}

// Frames of a benchmark's loop per second of real time, and the headless runner's, measured first.
class TFrameRate {
public:
    void Add(int64_t Frames) { FFrames += Frames; }
    double PerSecond() const
    {
        return static_cast<double>(FFrames) / std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    }

private:
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
    int64_t FFrames = 0;
};

double HeadlessFramesPerSecond = 0;

void HeadlessRunner(benchmark::State& State)
{
    const TParams Settings = ShippedSettings();
    TFrameRate Rate;
    for (auto _ : State) {
        TRandom Random(1);
        TController Controller(Settings, Random, FrameOptionsFromEnvironment());
        TRowText Statistics;
        RunWithReport(Controller, 10, {Statistics});
        Rate.Add(FramesRun(Controller));
    }
    HeadlessFramesPerSecond = Rate.PerSecond();
    State.counters["frames_per_second"] = HeadlessFramesPerSecond;
}
BENCHMARK(HeadlessRunner)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr int32_t LongRunGenerations = 20000;

// A world whose history holds a long run's fitness, rising and wavering as a real one does: one
// that no run of a benchmark's time could make, put together and handed over as a checkpoint.
minebots::World LongRunWorld()
{
    minebots::detail::World World(ShippedSettings(), 1);
    TControllerState State = StateOf(World.Controller, THistory::Whole);
    for (int32_t Generation = 0; Generation < LongRunGenerations; ++Generation) {
        const double Best = std::min(30.0, 5.0 + Generation / 200.0) + Generation % 7;
        State.BestHistory.push_back(Best);
        State.AverageHistory.push_back(Best / 2 + Generation % 3);
    }
    State.Generations = LongRunGenerations;
    World.Controller.Restore(State);
    return minebots::World::FromCheckpoint(CheckpointText(World), WorldOptionsFromEnvironment());
}

void WindowFastMode(benchmark::State& State)
{
    TSilentReporter Reporter;
    TFrameRate Rate;
    for (auto _ : State) {
        TMainWindow Window(LongRunWorld(), Reporter);
        const int64_t Before = FramesRun(Window.GetWorld());
        QCoreApplication::postEvent(&Window, new QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f"));
        Window.show();
        QTimer::singleShot(2000, &Window, [&Window] { Window.close(); });
        while (Window.isVisible())
            QCoreApplication::processEvents();
        Rate.Add(FramesRun(Window.GetWorld()) - Before);
    }
    State.counters["frames_per_second"] = Rate.PerSecond();
    if (HeadlessFramesPerSecond > 0)
        State.counters["share_of_headless"] = Rate.PerSecond() / HeadlessFramesPerSecond;
}
BENCHMARK(WindowFastMode)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
