/*
 * Times one evaluation of the network and one breeding step. The network runs on the same four
 * inputs as a bare loop, so the gap between those two shows what the classes add to the
 * arithmetic. Each benchmark seeds its own generator with 1 and does its setup outside the timed
 * loop.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_support.h"
#include "core/genetic/genetic_algorithm.h"
#include "core/neural/neural_net.h"

namespace {

TVector SensedInputs()
{
    TVector Inputs;
    for (double Value : {0.6, 0.8, -0.2, 0.97})
        Inputs.Add(Value);
    return Inputs;
}

void NeuralNetUpdate(benchmark::State& State)
{
    TParams Settings = ShippedSettings();
    TRandom Random(1);
    TNeuralNet Net(Settings, Random);
    const TVector Inputs = SensedInputs();
    TVector Outputs;
    for (auto _ : State) {
        Net.Update(Inputs, Outputs);
        benchmark::DoNotOptimize(Outputs);
    }
}
BENCHMARK(NeuralNetUpdate);

// The same arithmetic of a 4-6-2 network over flat arrays: the floor to compare with.
void BareNetworkLoop(benchmark::State& State)
{
    TParams Settings = ShippedSettings();
    TRandom Random(1);
    // Six hidden neurons with 4 weights and a bias, then two outputs with 6 and a bias: 6 x 5 + 2
    // x 7 = 44.
    std::vector<double> Weights(44);
    for (double& Weight : Weights)
        Weight = Random.RandomSigned();
    const double Inputs[4] = {0.6, 0.8, -0.2, 0.97};
    double Hidden[6];
    double Outputs[2];
    for (auto _ : State) {
        // Starts over each time, because BareNeuron advances it through the reference: by 5 per
        // hidden neuron and 7 per output.
        const double* Weight = Weights.data();
        for (double& Out : Hidden)
            Out = BareNeuron(Weight, Inputs, 4, Settings);
        for (double& Out : Outputs)
            Out = BareNeuron(Weight, Hidden, 6, Settings);
        benchmark::DoNotOptimize(Outputs);
    }
}
BENCHMARK(BareNetworkLoop);

// Breeding range(0) genomes of 44 weights.
void NextGeneration(benchmark::State& State)
{
    TParams Settings = ShippedSettings();
    TRandom Random(1);
    const auto Size = static_cast<int32_t>(State.range(0));
    TGeneticAlgorithm GA(Size, Settings.dMutationRate, Settings.dCrossoverRate, 44, Settings.dMaxPerturbation, Settings.iNumElite,
        Settings.iNumCopiesElite, Random);
    // Setting the fitness values costs next to nothing beside the breeding.
    for (auto _ : State) {
        // Gives the unsorted values 0, 7, 3, 10, 6, 2, 9, 5, 1, 8, 4 and repeats them, so each
        // breeding starts from the same spread of fitness.
        for (int32_t i = 0; i < Size; ++i)
            GA.Population.GetGenome(i).Fitness = (i * 7) % 11;
        GA.NextGeneration();
    }
}
BENCHMARK(NextGeneration)->Arg(30)->Arg(30000)->Unit(benchmark::kMicrosecond);

}
