#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_support.h"
#include "genetic/genetic_algorithm.h"
#include "neural/neural_net.h"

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
    UseShippedParams();
    TNeuralNet Net;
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
    UseShippedParams();
    std::vector<double> Weights(44);
    for (double& Weight : Weights)
        Weight = RandomSigned();
    const double Inputs[4] = {0.6, 0.8, -0.2, 0.97};
    double Hidden[6];
    double Outputs[2];
    for (auto _ : State) {
        const double* Weight = Weights.data();
        for (double& Out : Hidden)
            Out = BareNeuron(Weight, Inputs, 4);
        for (double& Out : Outputs)
            Out = BareNeuron(Weight, Hidden, 6);
        benchmark::DoNotOptimize(Outputs);
    }
}
BENCHMARK(BareNetworkLoop);

void NextGeneration(benchmark::State& State)
{
    UseShippedParams();
    TGeneticAlgorithm GA(30, Params.dMutationRate, Params.dCrossoverRate, 44);
    // Setting 30 fitness values costs next to nothing beside the breeding.
    for (auto _ : State) {
        for (int32_t i = 0; i < 30; ++i)
            GA.Population.GetGenome(i).Fitness = (i * 7) % 11;
        GA.NextGeneration();
    }
}
BENCHMARK(NextGeneration);

}
