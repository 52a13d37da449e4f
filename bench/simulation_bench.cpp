/*
 * Times the simulation by the frame and by the generation, with a hand-written loop over flat
 * arrays as the yardstick for a frame. State is built before the timed loop and carried from one
 * iteration to the next, so iterations are successive stretches of one run from seed 1, not
 * repeats of the same work. The frame benchmarks report time per sweeper-frame, which makes field
 * sizes and the two loops comparable; the others report milliseconds per generation.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_support.h"
#include "cli/frame_environment.h"
#include "core/simulation/controller.h"

namespace {

// For example, 1000 frames of 30 sweepers in 30 ms are 30000 sweeper-frames, so one microsecond
// each.
void CountSweeperFrames(benchmark::State& State, int64_t Sweepers)
{
    State.counters["ns_per_sweeper_frame"] = benchmark::Counter(
        static_cast<double>(State.iterations() * Sweepers), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Frames only, at range(0) sweepers and range(1) mines: a generation end is never reached.
void SweeperFrame(benchmark::State& State)
{
    TParams Settings = ShippedSettings();
    TRandom Random(1);
    Settings.iNumSweepers = static_cast<int32_t>(State.range(0));
    Settings.iNumMines = static_cast<int32_t>(State.range(1));
    // About 1.07 billion frames: even at one microsecond a frame that is some 18 minutes, far
    // longer than a benchmark runs.
    Settings.iNumTicks = 1 << 30;
    TController Controller(Settings, Random, FrameOptionsFromEnvironment());
    for (auto _ : State)
        Controller.Update();
    CountSweeperFrames(State, Controller.GetSweeperCount());
}
BENCHMARK(SweeperFrame)->Args({30, 40})->Args({30, 4000})->Args({30, 40000})->Args({30000, 40})->Unit(benchmark::kMicrosecond);

// One sweeper-frame's arithmetic over flat arrays, with the same full scan of the mines: the floor to compare with.
void BareSweeperFrame(benchmark::State& State)
{
    TParams Settings = ShippedSettings();
    TRandom Random(1);
    const int Sweepers = static_cast<int>(State.range(0));
    const int Mines = static_cast<int>(State.range(1));
    // 44 weights a sweeper: 6 hidden neurons of 4 inputs and a bias make 30, and 2 outputs of 6
    // inputs and a bias make 14.
    std::vector<double> MineX(Mines), MineY(Mines), X(Sweepers), Y(Sweepers), Rotation(Sweepers, 0), LookX(Sweepers, 0),
        LookY(Sweepers, 0), Weights(static_cast<size_t>(Sweepers) * 44);
    for (int i = 0; i < Mines; ++i) {
        MineX[i] = Random.RandomUnit() * 400;
        MineY[i] = Random.RandomUnit() * 400;
    }
    for (int i = 0; i < Sweepers; ++i) {
        X[i] = Random.RandomUnit() * 400;
        Y[i] = Random.RandomUnit() * 400;
    }
    for (double& Weight : Weights)
        Weight = Random.RandomSigned();
    for (auto _ : State) {
        for (int s = 0; s < Sweepers; ++s) {
            // Larger than any distance on the 400 by 400 field, whose diagonal is about 566, so
            // the first mine always replaces it. On a tie the lower index stays.
            double Best = 99999, BestX = 0, BestY = 0;
            int Closest = 0;
            for (int m = 0; m < Mines; ++m) {
                const double Dx = MineX[m] - X[s];
                const double Dy = MineY[m] - Y[s];
                const double Distance = std::sqrt(Dx * Dx + Dy * Dy);
                if (Distance < Best) {
                    Best = Distance;
                    // Negated, so the vector runs from the mine to the sweeper.
                    BestX = -Dx;
                    BestY = -Dy;
                    Closest = m;
                }
            }
            const double Length = std::sqrt(BestX * BestX + BestY * BestY);
            const double Inputs[4] = {BestX / Length, BestY / Length, LookX[s], LookY[s]};
            // BareNeuron advances this pointer, so the order of the calls decides which weights a
            // neuron gets: 0 to 29 hidden, 30 to 36 Left, 37 to 43 Right.
            const double* Weight = &Weights[static_cast<size_t>(s) * 44];
            double Hidden[6];
            for (double& Out : Hidden)
                Out = BareNeuron(Weight, Inputs, 4, Settings);
            const double Left = BareNeuron(Weight, Hidden, 6, Settings);
            const double Right = BareNeuron(Weight, Hidden, 6, Settings);
            double Turn = Left - Right;
            // Both outputs lie between 0 and 1, so 0.9 and 0.2 would turn by 0.7 and are held to
            // 0.3, while the speed is their unclamped sum, 1.1.
            Turn = Turn < -0.3 ? -0.3 : (Turn > 0.3 ? 0.3 : Turn);
            Rotation[s] += Turn;
            const double Speed = Left + Right;
            LookX[s] = -std::sin(Rotation[s]);
            LookY[s] = std::cos(Rotation[s]);
            X[s] += LookX[s] * Speed;
            Y[s] += LookY[s] * Speed;
            // Crossing an edge puts the sweeper exactly on the opposite one and drops the
            // overshoot: 401.5 becomes 0, not 1.5.
            if (X[s] > 400)
                X[s] = 0;
            if (X[s] < 0)
                X[s] = 400;
            if (Y[s] > 400)
                Y[s] = 0;
            if (Y[s] < 0)
                Y[s] = 400;
            // Measured from the position after the move, but to the mine that was closest before
            // it.
            const double Dx = X[s] - MineX[Closest];
            const double Dy = Y[s] - MineY[Closest];
            if (std::sqrt(Dx * Dx + Dy * Dy) < 7) {
                // The mine is replaced in place, so the count stays constant and the sweepers
                // later in this same frame already see the new one.
                MineX[Closest] = Random.RandomUnit() * 400;
                MineY[Closest] = Random.RandomUnit() * 400;
            }
        }
        benchmark::DoNotOptimize(X.data());
    }
    CountSweeperFrames(State, Sweepers);
}
BENCHMARK(BareSweeperFrame)->Args({30, 40})->Args({30, 4000})->Args({30000, 40})->Unit(benchmark::kMicrosecond);

// A whole generation: iNumTicks frames and the breeding call.
void Generation(benchmark::State& State)
{
    TParams Settings = ShippedSettings();
    TRandom Random(1);
    TController Controller(Settings, Random, FrameOptionsFromEnvironment());
    // The inclusive bound adds the breeding call, so the next iteration starts on a new
    // generation, with the population bred by the last.
    for (auto _ : State)
        for (int32_t Call = 0; Call <= Settings.iNumTicks; ++Call)
            Controller.Update();
}
BENCHMARK(Generation)->Unit(benchmark::kMillisecond);

// One generation of the same weights with the shipped settings, as an evaluation runs it: every candidate
// alone on its own copy of the field (alone:1) or all of them sharing one (alone:0), and the fields drawn
// from the world's stream (same_fields:0) or from the seed and the generation (same_fields:1).
void EvaluatedGeneration(benchmark::State& State)
{
    TParams Settings = ShippedSettings();
    TRandom Random(1);
    TController Controller(Settings, Random, FrameOptionsFromEnvironment());
    if (State.range(1) != 0)
        Controller.UseSameFields(1);
    for (auto _ : State) {
        if (State.range(0) != 0)
            Controller.RunAlone(1);
        // Asking the controller for the end, instead of counting calls, lets one loop serve both
        // the alone and the shared mode.
        while (!Controller.AtGenerationEnd())
            Controller.Update();
        // Skipping the breeding keeps the weights as they are, so later iterations time the same
        // candidates, unlike in Generation.
        Controller.EndGenerationWithoutBreeding();
    }
}
BENCHMARK(EvaluatedGeneration)
    ->ArgNames({"alone", "same_fields"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}
