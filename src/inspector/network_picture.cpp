/*
 * Draws a neural network on a canvas as columns of nodes joined by weighted lines, inputs on the
 * left and outputs on the right. Both DrawNetwork overloads reduce their network to node counts, a
 * flat list of weights and a bias, and pass these to DrawColumns. Activations are optional:
 * NetworkActivations builds them with one row for each column, and an empty list gives a picture
 * of the weights alone. Line width and colour show a weight's size and sign, and a node's fill
 * shows its activation in the same way.
 */
#include "inspector/network_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

namespace {

// Sizes in canvas units. The label rooms keep the outer columns away from the edges, where the
// input and output names are written.
constexpr int NodeRadius = 9;
constexpr int InputLabelRoom = 150;
constexpr int OutputLabelRoom = 120;
constexpr int Margin = 14;

struct TPoint {
    int X;
    int Y;
};

// Node Index of Count in column Column of Columns, the bias node counted.
TPoint NodeAt(int Column, int Columns, int Index, int Count, int Width, int Height)
{
    // Columns are spread evenly between the label rooms, and each node sits in the middle of its
    // own row. With Width 600 and three columns, column 1 is at 150 + 330 * 1 / 2 = 315; with
    // Height 228 and five nodes a row is 40 high, so node 0 is at 14 + 20 = 34. A single column
    // would divide by zero and is put on the left.
    const double Left = InputLabelRoom;
    const double Right = Width - OutputLabelRoom;
    const double X = Columns == 1 ? Left : Left + (Right - Left) * Column / (Columns - 1);
    const double Row = static_cast<double>(Height - 2 * Margin) / Count;
    return {static_cast<int>(std::lround(X)), static_cast<int>(std::lround(Margin + Row * (Index + 0.5)))};
}

// Blends the colour with white: a share of 0 gives white and 1 the colour itself. A channel of 55
// at 0.5 becomes 255 - 200 * 0.5 = 155. The share has to lie in 0 to 1 for the result to fit a
// byte.
minebots::Color Mix(minebots::Color Colour, double Share)
{
    const auto Channel = [Share](uint8_t Value) { return static_cast<uint8_t>(std::lround(255 + (Value - 255) * Share)); };
    return {Channel(Colour.Red), Channel(Colour.Green), Channel(Colour.Blue)};
}

std::string WithValue(const std::string& Label, const std::vector<std::vector<double>>& Activations, size_t Column, size_t Index)
{
    if (Activations.empty())
        return Label;
    char Value[32];
    // The sign is always printed, and a number too long for the buffer is cut off, not written
    // past its end.
    std::snprintf(Value, sizeof Value, " %+.2f", Activations[Column][Index]);
    return Label + Value;
}

}

std::vector<std::vector<double>> NetworkActivations(const TNeuralNet& Net, const TVector& Inputs)
{
    std::vector<std::vector<double>> Activations = Net.LayerOutputs(Inputs);
    // The inputs go in front so that row and column numbers agree: row 0 is the input column and
    // row 1 the first layer.
    Activations.emplace(Activations.begin(), Inputs.Values().begin(), Inputs.Values().end());
    return Activations;
}

int WeightWidth(double Weight)
{
    return static_cast<int>(std::clamp(1 + std::lround(std::fabs(Weight) * 2), 1L, 7L));
}

minebots::Color ActivationColor(double Activation)
{
    // Sizes above 1 show the full colour, which also keeps the share within what Mix needs.
    const double Share = std::clamp(std::fabs(Activation), 0.0, 1.0);
    return Mix(Activation < 0 ? NegativeWeight : PositiveWeight, Share);
}

std::string InputLabel(int32_t Input)
{
    static const char* const Labels[] = {"closest mine x", "closest mine y", "look-at x", "look-at y"};
    // Indices count from 0 and the numbered names from 1, so index 4 is "input 5".
    return Input < 4 ? Labels[Input] : "input " + std::to_string(Input + 1);
}

std::string OutputLabel(int32_t Output)
{
    static const char* const Labels[] = {"left track", "right track"};
    return Output < 2 ? Labels[Output] : "output " + std::to_string(Output + 1);
}

namespace {

// Columns: the nodes of every column but the bias nodes; Weights in flat order, each neuron's bias weight last.
void DrawColumns(minebots::Canvas& Canvas, std::span<const int32_t> ColumnNodes, std::span<const double> Weights, double Bias,
    const std::vector<std::vector<double>>& Activations, int Width, int Height)
{
    // Needs at least one column, and a weight for every line: columns of 4, 6 and 2 nodes take (4
    // + 1) * 6 + (6 + 1) * 2 = 44 weights.
    const int Columns = static_cast<int>(ColumnNodes.size());
    // Nodes per column, the bias node included where a later layer reads it.
    std::vector<int> Nodes;
    for (const int32_t Count : ColumnNodes)
        Nodes.push_back(Count + 1);
    // No layer reads the last column, so it has no bias node.
    Nodes.back() -= 1;
    const auto Node = [&](int Column, int Index) {
        return NodeAt(Column, Columns, Index, Nodes[static_cast<size_t>(Column)], Width, Height);
    };

    size_t Next = 0;
    for (int Column = 1; Column < Columns; ++Column) {
        const int32_t Inputs = ColumnNodes[static_cast<size_t>(Column - 1)];
        for (int32_t n = 0; n < ColumnNodes[static_cast<size_t>(Column)]; ++n) {
            // Runs one past the inputs: the last k is the bias node, which is the last node of the
            // column before, and its weight closes each neuron's group. Changing this nesting
            // would pair weights with the wrong lines.
            for (int32_t k = 0; k <= Inputs; ++k) {
                const double Weight = Weights[Next++];
                Canvas.SetPenColor(Weight < 0 ? NegativeWeight : PositiveWeight);
                Canvas.SetPenWidth(WeightWidth(Weight));
                const TPoint From = Node(Column - 1, k);
                const TPoint To = Node(Column, n);
                Canvas.MoveTo(From.X, From.Y);
                Canvas.LineTo(To.X, To.Y);
            }
        }
    }

    // The circles come after all the lines so that they cover the line ends. The pen still has the
    // width and colour of the last weight and is set back for the outlines.
    Canvas.SetPenWidth(1);
    Canvas.SetPenColor(Black);
    const auto ActivationOf = [&](int Column, int Index) {
        // Bias nodes have no entry in Activations, so they have to be caught before the lookup,
        // which would read past the end of the row.
        if (Column < Columns - 1 && Index == Nodes[static_cast<size_t>(Column)] - 1)
            return Bias;
        return Activations.empty() ? 0 : Activations[static_cast<size_t>(Column)][static_cast<size_t>(Index)];
    };
    for (int Column = 0; Column < Columns; ++Column) {
        const int Count = Nodes[static_cast<size_t>(Column)];
        for (int Index = 0; Index < Count; ++Index) {
            const TPoint At = Node(Column, Index);
            Canvas.Circle(At.X, At.Y, NodeRadius, ActivationColor(ActivationOf(Column, Index)));
            const auto Value = static_cast<size_t>(Index);
            // Nodes of the hidden columns get no text apart from their bias node.
            if (Column < Columns - 1 && Index == Count - 1)
                Canvas.TextOut(At.X - NodeRadius, At.Y + NodeRadius + 1, "bias");
            else if (Column == 0)
                Canvas.TextOut(4, At.Y - 8, WithValue(InputLabel(Index), Activations, 0, Value));
            else if (Column == Columns - 1)
                Canvas.TextOut(At.X + NodeRadius + 6, At.Y - 8,
                    WithValue(OutputLabel(Index), Activations, static_cast<size_t>(Column), Value));
        }
    }
}

}

void DrawNetwork(
    minebots::Canvas& Canvas, const TNeuralNet& Net, const std::vector<std::vector<double>>& Activations, int Width, int Height)
{
    // The layers hold neurons only, so the input column is put in front of them.
    std::vector<int32_t> Columns{Net.InputCount};
    for (const TNeuronLayer& Layer : Net.Layers)
        Columns.push_back(Layer.NeuronCount);
    DrawColumns(Canvas, Columns, Net.Weights(), Net.Bias, Activations, Width, Height);
}

void DrawNetwork(
    minebots::Canvas& Canvas, const minebots::Network& Net, const std::vector<std::vector<double>>& Activations, int Width,
    int Height)
{
    DrawColumns(Canvas, Net.Columns(), Net.Weights(), Net.Bias(), Activations, Width, Height);
}
