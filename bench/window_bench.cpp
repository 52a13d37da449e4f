// Frames per second of the window in fast mode, on Qt's offscreen platform,
// against the simulation alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <chrono>

#include "app/main_window.h"
#include "bench_support.h"

namespace {

class TSilentReporter : public TErrorReporter {
public:
    void Report(const std::string& Message) override { throw std::runtime_error(Message); }
};

int64_t FramesRun(const TController& Controller)
{
    return int64_t{Controller.Generations} * (Controller.Settings.iNumTicks + 1) + Controller.Ticks;
}

void WindowFastMode(benchmark::State& State)
{
    TSilentReporter Reporter;
    int64_t Frames = 0;
    for (auto _ : State) {
        TMainWindow Window(std::make_unique<TWorld>(ShippedSettings(), 1), Reporter);
        QCoreApplication::postEvent(&Window, new QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f"));
        Window.show();
        QTimer::singleShot(2000, &Window, [&Window] { Window.close(); });
        while (Window.isVisible())
            QCoreApplication::processEvents();
        Frames += FramesRun(Window.GetController());
    }
    State.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(Frames), benchmark::Counter::kIsRate);
}
BENCHMARK(WindowFastMode)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void SimulationAlone(benchmark::State& State)
{
    TParams Settings = ShippedSettings();
    TRandom Random(1);
    TController Controller(Settings, Random);
    for (auto _ : State)
        Controller.Update();
    State.counters["frames_per_second"]
        = benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(SimulationAlone)->MinTime(2)->UseRealTime()->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
