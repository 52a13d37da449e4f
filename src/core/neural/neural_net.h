#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/foundation/params.h"
#include "core/foundation/random.h"
#include "core/foundation/vector.h"

inline constexpr const char* InvalidInputCountMessage = "Invalid number of inputs passed to TNeuralNet.Update!!!";

// One neuron: a view of its weights in the network's flat array, bias weight last.
struct TNeuron {
    int32_t InputCount;
    std::span<double> Weights;
};

// One layer: a view of its neurons' weights, neuron after neuron.
struct TNeuronLayer {
    TNeuron GetNeuron(int32_t Index) const;

    int32_t NeuronCount;
    int32_t InputsPerNeuron;
    std::span<double> Weights;
};

// The number of weights of a network shaped by these settings, found without
// building it. Throws for a negative count or a network too large to hold.
int32_t NetworkWeightCount(const TParams& Settings);

// A fully connected feed-forward network of sigmoid neurons, shaped by the
// settings. All weights live in one array in flat order: layer by layer,
// neuron by neuron, each neuron's bias weight last.
class TNeuralNet {
public:
    // Shaped by the settings, every weight a fresh RandomSigned in flat order.
    TNeuralNet(const TParams& Settings, TRandom& Random);
    TNeuralNet(const TNeuralNet&) = delete;
    TNeuralNet& operator=(const TNeuralNet&) = delete;
    TNeuralNet(TNeuralNet&&) = default; // the layers' views move with the array
    TNeuralNet& operator=(TNeuralNet&&) = default;

    int32_t WeightCount() const { return static_cast<int32_t>(FWeights.size()); }
    std::span<const double> Weights() const { return FWeights; }
    // New whenever the weights may have changed, and never the same for two networks, so that a
    // copy of the weights can tell whether it is current.
    uint64_t WeightsStamp() const { return FWeightsStamp; }
    void CollectWeights(TVector& Target) const;
    void LoadWeights(const TVector& Source);
    static double Sigmoid(double NetInput, double Response);
    // Allocates nothing once Outputs has held a result; on an error Outputs keeps what it held.
    void Update(const TVector& Inputs, TVector& Outputs);
    // Every layer's outputs for Inputs, the last layer's being Update's outputs, bit for bit.
    // For looking into one network: it allocates, and changes nothing.
    std::vector<std::vector<double>> LayerOutputs(const TVector& Inputs) const;

    int32_t InputCount;
    int32_t OutputCount;
    int32_t HiddenLayerCount;
    int32_t NeuronsPerHiddenLayer;
    double Bias;
    double ActivationResponse;
    std::vector<TNeuronLayer> Layers;

private:
    // Total: NetworkWeightCount of the settings.
    void BuildLayers(int32_t Total, TRandom& Random);

    uint64_t FWeightsStamp;
    void RunLayer(const TNeuronLayer& Layer, const double* LayerInputs, double* LayerOutputs) const;

    std::vector<double> FWeights;
    std::vector<double> FScratch[2]; // each as wide as the widest layer
};
