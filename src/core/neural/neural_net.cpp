#include "core/neural/neural_net.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>

#include "core/foundation/faults.h"
#include "core/math/lane_math.h"

namespace {

uint64_t NewWeightsStamp()
{
    // Shared by the networks of every world; it numbers, and changes no result.
    static std::atomic<uint64_t> Next{1};
    return Next++;
}

struct TLayerShape {
    int32_t NeuronCount;
    int32_t InputsPerNeuron;
};

void CheckCount(const char* Setting, int32_t Value)
{
    if (Value < 0)
        throw minebots::SettingsError(
            std::string(Setting) + " is " + std::to_string(Value) + ": a network count cannot be negative",
            Setting, std::to_string(Value));
}

// Each neuron's net input: FixedInputs inputs, or with 0 the layer's count. The shipped network's
// 4 sensed inputs and 6 hidden neurons then unroll.
template <int FixedInputs> void NetInputs(const TNeuronLayer& Layer, const double* LayerInputs, double Bias, double* LayerOutputs)
{
    const int32_t InputCount = FixedInputs > 0 ? FixedInputs : Layer.InputsPerNeuron;
    const double* Weight = Layer.Weights.data();
    for (int32_t n = 0; n < Layer.NeuronCount; ++n) {
        double Net = 0;
        for (int32_t k = 0; k < InputCount; ++k)
            Net += LayerInputs[k] * Weight[k];
        Net += Weight[InputCount] * Bias;
        Weight += InputCount + 1;
        LayerOutputs[n] = Net;
    }
}

// Inline in the layers, where the neurons' exps overlap.
[[gnu::always_inline]] inline double Activation(double NetInput, double Response)
{
    if (std::isnan(NetInput))
        throw minebots::Error(InvalidOperationMessage, minebots::Fault::InvalidOperation);
    if (Response == 0)
        RaiseDivisionError(NetInput);
    // A large |NetInput| saturates to 0 or 1: exp overflows to infinity, which is harmless here.
    // Dividing by a response of exactly 1 changes no bit.
    const double Exponent = Response == 1 ? -NetInput : -NetInput / Response;
    return 1 / (1 + lane_math::Exp(Exponent));
}

}

int32_t NetworkWeightCount(const TParams& Settings)
{
    CheckCount("iNumInputs", Settings.iNumInputs);
    CheckCount("iNumOutputs", Settings.iNumOutputs);
    CheckCount("iNumHidden", Settings.iNumHidden);
    CheckCount("iNeuronsPerHiddenLayer", Settings.iNeuronsPerHiddenLayer);
    // Each neuron has a weight for every input and a bias weight; no product of two counts overflows.
    const int64_t Inputs = Settings.iNumInputs;
    const int64_t Outputs = Settings.iNumOutputs;
    const int64_t Neurons = Settings.iNeuronsPerHiddenLayer;
    const int64_t Limit = std::numeric_limits<int32_t>::max();
    int64_t Total = Settings.iNumHidden > 0 ? Neurons * (Inputs + 1) + Outputs * (Neurons + 1) : Outputs * (Inputs + 1);
    const int64_t PerMiddleLayer = Neurons * (Neurons + 1);
    const int64_t MiddleLayers = std::max(Settings.iNumHidden - 1, 0);
    if (Total > Limit || (PerMiddleLayer > 0 && MiddleLayers > (Limit - Total) / PerMiddleLayer))
        throw minebots::Error("The network would have more than " + std::to_string(Limit) + " weights, too many to hold");
    return static_cast<int32_t>(Total + MiddleLayers * PerMiddleLayer);
}

TNeuron TNeuronLayer::GetNeuron(int32_t Index) const
{
    CheckIndex(Index, NeuronCount);
    const size_t Size = static_cast<size_t>(InputsPerNeuron) + 1;
    return {InputsPerNeuron, Weights.subspan(static_cast<size_t>(Index) * Size, Size)};
}

TNeuralNet::TNeuralNet(const TParams& Settings, TRandom& Random)
    : InputCount(Settings.iNumInputs),
      OutputCount(Settings.iNumOutputs),
      HiddenLayerCount(Settings.iNumHidden),
      NeuronsPerHiddenLayer(Settings.iNeuronsPerHiddenLayer),
      Bias(Settings.dBias),
      ActivationResponse(Settings.dActivationResponse),
      FWeightsStamp(NewWeightsStamp())
{
    BuildLayers(NetworkWeightCount(Settings), Random);
}

void TNeuralNet::BuildLayers(int32_t Total, TRandom& Random)
{
    std::vector<TLayerShape> Shapes;
    if (HiddenLayerCount > 0) {
        Shapes.push_back({NeuronsPerHiddenLayer, InputCount});
        for (int32_t i = 1; i < HiddenLayerCount; ++i)
            Shapes.push_back({NeuronsPerHiddenLayer, NeuronsPerHiddenLayer});
        Shapes.push_back({OutputCount, NeuronsPerHiddenLayer});
    } else {
        Shapes.push_back({OutputCount, InputCount});
    }

    // Every weight is drawn in flat order, as neurons built one after another draw them.
    FWeights.reserve(static_cast<size_t>(Total));
    for (int32_t i = 0; i < Total; ++i)
        FWeights.push_back(Random.RandomSigned());

    size_t Offset = 0;
    for (const TLayerShape& Shape : Shapes) {
        const size_t Size = static_cast<size_t>(Shape.NeuronCount) * (static_cast<size_t>(Shape.InputsPerNeuron) + 1);
        Layers.push_back({Shape.NeuronCount, Shape.InputsPerNeuron, std::span(FWeights).subspan(Offset, Size)});
        Offset += Size;
    }
    const auto Widest = std::max_element(Shapes.begin(), Shapes.end(), [](const TLayerShape& First, const TLayerShape& Second) {
        return First.NeuronCount < Second.NeuronCount;
    })->NeuronCount;
    for (std::vector<double>& Scratch : FScratch)
        Scratch.resize(static_cast<size_t>(Widest));
}

void TNeuralNet::CollectWeights(TVector& Target) const
{
    Target.Clear();
    for (double Weight : FWeights)
        Target.Add(Weight);
}

void TNeuralNet::LoadWeights(const TVector& Source)
{
    FWeightsStamp = NewWeightsStamp();
    // Overwrites in flat order until Source runs out, then raises its index error.
    for (size_t k = 0; k < FWeights.size(); ++k)
        FWeights[k] = Source.GetValue(static_cast<int32_t>(k));
}

double TNeuralNet::Sigmoid(double NetInput, double Response)
{
    return Activation(NetInput, Response);
}

void TNeuralNet::RunLayer(const TNeuronLayer& Layer, const double* LayerInputs, double* LayerOutputs) const
{
    // All the net inputs first, then all the sigmoids: the neurons' long chains of dependent
    // operations then overlap, and each neuron's operations stay the same.
    if (Layer.InputsPerNeuron == 4)
        NetInputs<4>(Layer, LayerInputs, Bias, LayerOutputs);
    else if (Layer.InputsPerNeuron == 6)
        NetInputs<6>(Layer, LayerInputs, Bias, LayerOutputs);
    else
        NetInputs<0>(Layer, LayerInputs, Bias, LayerOutputs);
    for (int32_t n = 0; n < Layer.NeuronCount; ++n)
        LayerOutputs[n] = Activation(LayerOutputs[n], ActivationResponse);
}

void TNeuralNet::Update(const TVector& Inputs, TVector& Outputs)
{
    if (Inputs.Count() != InputCount)
        throw minebots::Error(InvalidInputCountMessage, minebots::Fault::InvalidInputCount);

    // Each layer reads the previous layer's outputs and writes the other scratch buffer.
    const double* LayerInputs = Inputs.Values().data();
    double* LayerOutputs = nullptr;
    for (size_t i = 0; i < Layers.size(); ++i) {
        LayerOutputs = FScratch[i % 2].data();
        RunLayer(Layers[i], LayerInputs, LayerOutputs);
        LayerInputs = LayerOutputs;
    }
    Outputs.Clear();
    for (int32_t n = 0; n < Layers.back().NeuronCount; ++n)
        Outputs.Add(LayerOutputs[n]);
}

std::vector<std::vector<double>> TNeuralNet::LayerOutputs(const TVector& Inputs) const
{
    if (Inputs.Count() != InputCount)
        throw minebots::Error(InvalidInputCountMessage, minebots::Fault::InvalidInputCount);
    std::vector<std::vector<double>> Outputs;
    Outputs.reserve(Layers.size());
    const double* LayerInputs = Inputs.Values().data();
    for (const TNeuronLayer& Layer : Layers) {
        std::vector<double>& Own = Outputs.emplace_back(static_cast<size_t>(Layer.NeuronCount));
        RunLayer(Layer, LayerInputs, Own.data());
        LayerInputs = Own.data();
    }
    return Outputs;
}
