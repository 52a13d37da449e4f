/*
 * Writes a network as the bytes of an ONNX model, building each protobuf message from the inside
 * out. ChampionOnnx takes the best network and the metadata from a world; OnnxModelOf wraps the
 * graph made by NetworkGraph with versions and that metadata. Each layer becomes sigmoid((inputs ×
 * weights + bias) / response) in four nodes. Nodes, initializers and the graph's ends are joined
 * by name alone, so a name changed in one place must change wherever it is used.
 */
#include "io/checkpoint/onnx_model.h"

#include <cinttypes>
#include <cstdio>

#include "core/foundation/faults.h"
#include "core/foundation/number_text.h"
#include "core/neural/neural_net.h"
#include "core/simulation/state_hash.h"
#include "io/checkpoint/best_network.h"
#include "io/checkpoint/protobuf_message.h"
#include "io/checkpoint/settings_json.h"

namespace {

// Field numbers and constants of the ONNX schema (onnx.proto), only those the model uses.
namespace Onnx {
constexpr int64_t IrVersion = 7; // the version that opset 13 came with
constexpr int64_t Opset = 13;
// Declared for tensors, input and output alike. The arithmetic nodes need operands of one type, so
// another type would have to replace AddDoubles as well.
constexpr int64_t DoubleType = 11;
namespace Model {
constexpr int32_t IrVersion = 1, ProducerName = 2, ProducerVersion = 3, DocString = 6, Graph = 7, OpsetImport = 8,
                  MetadataProps = 14;
}
namespace OpsetId {
constexpr int32_t Version = 2;
}
namespace Entry {
constexpr int32_t Key = 1, Value = 2;
}
namespace Graph {
constexpr int32_t Node = 1, Name = 2, Initializer = 5, Input = 11, Output = 12;
}
namespace Node {
constexpr int32_t Input = 1, Output = 2, Name = 3, OpType = 4;
}
namespace Tensor {
constexpr int32_t Dims = 1, DataType = 2, Name = 8, RawData = 9;
}
namespace ValueInfo {
constexpr int32_t Name = 1, Type = 2;
}
namespace Type {
// These numbers belong to four nested messages, which is why 1 and 2 repeat: the type, its tensor,
// the tensor's shape and one dimension of it.
constexpr int32_t TensorType = 1, ElemType = 1, Shape = 2, Dim = 1, DimValue = 1, DimParam = 2;
}
}

// The product of Dims must equal the number of Values, which is not checked here. Empty Dims make
// a scalar, which holds one value.
TProtobufMessage DoubleTensor(const std::string& Name, const std::vector<int64_t>& Dims, std::span<const double> Values)
{
    TProtobufMessage Tensor;
    for (const int64_t Dim : Dims)
        Tensor.AddInteger(Onnx::Tensor::Dims, Dim);
    Tensor.AddInteger(Onnx::Tensor::DataType, Onnx::DoubleType);
    Tensor.AddBytes(Onnx::Tensor::Name, Name);
    Tensor.AddDoubles(Onnx::Tensor::RawData, Values);
    return Tensor;
}

// A double matrix of a free number of rows ("N") and Columns columns.
TProtobufMessage BatchValue(const std::string& Name, int64_t Columns)
{
    TProtobufMessage Rows, ColumnCount, Shape, Tensor, Type, Value;
    Rows.AddBytes(Onnx::Type::DimParam, "N");
    ColumnCount.AddInteger(Onnx::Type::DimValue, Columns);
    // The order of the two gives the axes: rows first, then columns, as the first layer's MatMul
    // needs.
    Shape.AddMessage(Onnx::Type::Dim, Rows);
    Shape.AddMessage(Onnx::Type::Dim, ColumnCount);
    Tensor.AddInteger(Onnx::Type::ElemType, Onnx::DoubleType);
    Tensor.AddMessage(Onnx::Type::Shape, Shape);
    Type.AddMessage(Onnx::Type::TensorType, Tensor);
    Value.AddBytes(Onnx::ValueInfo::Name, Name);
    Value.AddMessage(Onnx::ValueInfo::Type, Type);
    return Value;
}

TProtobufMessage Operation(const char* OpType, const std::vector<std::string>& Inputs, const std::string& Output)
{
    TProtobufMessage Node;
    // The order of Inputs is kept and matters: Div divides the first by the second, and MatMul
    // takes the rows from the first.
    for (const std::string& Input : Inputs)
        Node.AddBytes(Onnx::Node::Input, Input);
    Node.AddBytes(Onnx::Node::Output, Output);
    // The node borrows the name of its output, which is unique because ONNX lets a value be
    // produced only once in a graph.
    Node.AddBytes(Onnx::Node::Name, Output);
    Node.AddBytes(Onnx::Node::OpType, OpType);
    return Node;
}

// The layers of the network, as TNeuralNet lays them out in its flat array.
TProtobufMessage NetworkGraph(const TParams& Settings, const TVector& Weights)
{
    // The network itself lays the weights out in layers and neurons; its own draws are overwritten.
    TRandom Unused(0);
    TNeuralNet Network(Settings, Unused);
    // Checked before LoadWeights, so the matrices below are filled only from an array of the
    // length that the settings make.
    if (Weights.Count() != Network.WeightCount())
        throw minebots::Error("the network has " + std::to_string(Weights.Count()) + " weights; its settings make "
            + std::to_string(Network.WeightCount()));
    Network.LoadWeights(Weights);
    TProtobufMessage Graph;
    Graph.AddBytes(Onnx::Graph::Name, "minebots_network");
    // One scalar serves the Div of every layer, where broadcasting applies it to each element.
    const double Response[] = {Settings.dActivationResponse};
    Graph.AddMessage(Onnx::Graph::Initializer, DoubleTensor("activation_response", {}, Response));
    // Names what the next layer reads: first the graph's input, then the output of the layer
    // before. It must match the name given to BatchValue below.
    std::string Inputs = "inputs";
    for (size_t l = 0; l < Network.Layers.size(); ++l) {
        const TNeuronLayer& Layer = Network.Layers[l];
        const auto In = static_cast<size_t>(Layer.InputsPerNeuron), Out = static_cast<size_t>(Layer.NeuronCount);
        // Neuron n's weight k goes to row k, column n; its bias weight, times the bias input, to the bias.
        std::vector<double> Matrix(In * Out), Bias(Out);
        for (size_t n = 0; n < Out; ++n) {
            const std::span<const double> Neuron = Layer.GetNeuron(static_cast<int32_t>(n)).Weights;
            // Rows are stored one after another, Out values each. With 3 neurons, weight 2 of
            // neuron 1 lands at 2 × 3 + 1 = 7.
            for (size_t k = 0; k < In; ++k)
                Matrix[k * Out + n] = Neuron[k];
            // The bias weight sits after the In input weights. Its product with dBias is fixed
            // here, so the model has no bias input: a weight of 0.5 and a dBias of -1 store -0.5.
            Bias[n] = Neuron[In] * Settings.dBias;
        }
        const std::string Name = "layer" + std::to_string(l);
        // A network of a single layer is first and last at once, reading "inputs" and giving
        // "tracks".
        const bool Last = l + 1 == Network.Layers.size();
        const std::string Outputs = Last ? "tracks" : Name + "_outputs";
        Graph.AddMessage(Onnx::Graph::Initializer,
            DoubleTensor(Name + "_weights", {static_cast<int64_t>(In), static_cast<int64_t>(Out)}, Matrix));
        Graph.AddMessage(Onnx::Graph::Initializer, DoubleTensor(Name + "_bias", {static_cast<int64_t>(Out)}, Bias));
        // ONNX wants a node after those whose outputs it reads, so the four are added in the order
        // of computation. N × In times In × Out gives N × Out, and the bias of length Out is added
        // to each row.
        Graph.AddMessage(Onnx::Graph::Node, Operation("MatMul", {Inputs, Name + "_weights"}, Name + "_products"));
        Graph.AddMessage(Onnx::Graph::Node, Operation("Add", {Name + "_products", Name + "_bias"}, Name + "_net_inputs"));
        Graph.AddMessage(Onnx::Graph::Node, Operation("Div", {Name + "_net_inputs", "activation_response"}, Name + "_scaled"));
        Graph.AddMessage(Onnx::Graph::Node, Operation("Sigmoid", {Name + "_scaled"}, Outputs));
        Inputs = Outputs;
    }
    Graph.AddMessage(Onnx::Graph::Input, BatchValue("inputs", Settings.iNumInputs));
    Graph.AddMessage(Onnx::Graph::Output, BatchValue("tracks", Settings.iNumOutputs));
    return Graph;
}

}

std::string OnnxModelOf(const TParams& Settings, const TVector& Weights,
    const std::vector<std::pair<std::string, std::string>>& Metadata)
{
    TProtobufMessage Model, Opset;
    Model.AddInteger(Onnx::Model::IrVersion, Onnx::IrVersion);
    // No domain is set beside the version, which in ONNX means the standard operators.
    Opset.AddInteger(Onnx::OpsetId::Version, Onnx::Opset);
    Model.AddMessage(Onnx::Model::OpsetImport, Opset);
    Model.AddBytes(Onnx::Model::ProducerName, "minebots");
    Model.AddBytes(Onnx::Model::ProducerVersion, MINEBOTS_VERSION);
    Model.AddBytes(Onnx::Model::DocString,
        "A minesweeper's network: what the sweeper senses in, the speeds of its tracks out.");
    Model.AddMessage(Onnx::Model::Graph, NetworkGraph(Settings, Weights));
    // ONNX wants the metadata keys to be distinct; they are written as given, so that is up to the
    // caller.
    for (const auto& [Key, Value] : Metadata) {
        TProtobufMessage Entry;
        Entry.AddBytes(Onnx::Entry::Key, Key);
        Entry.AddBytes(Onnx::Entry::Value, Value);
        Model.AddMessage(Onnx::Model::MetadataProps, Entry);
    }
    return Model.Bytes();
}

std::string ChampionOnnx(const minebots::detail::World& World)
{
    const TGenerationBest& Best = GenerationBestOf(World);
    // Sixteen hexadecimal digits and the terminating zero. The padding keeps the width fixed: a
    // hash of 255 is written as 00000000000000ff.
    char Hash[17];
    std::snprintf(Hash, sizeof Hash, "%016" PRIx64, StateHash(World));
    // The weights and the settings come from the same world; NetworkGraph still throws if their
    // counts disagree.
    return OnnxModelOf(World.Settings, Best.Weights,
        {
            {"minebots.settings", SettingsJson(World.Settings).dump()},
            {"minebots.seed", std::to_string(World.Seed)},
            {"minebots.state_hash", Hash},
            {"minebots.generation", std::to_string(World.Controller.GetGenerations())},
            {"minebots.fitness", std::string(TNumberText(Best.Fitness).Text())},
        });
}
