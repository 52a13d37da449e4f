#pragma once

#include <string>
#include <vector>

#include "core/foundation/vector.h"
#include "core/neural/neural_net.h"
#include "core/simulation/colors.h"
#include "minebots/world.h"

inline constexpr minebots::Color PositiveWeight{33, 102, 172};
inline constexpr minebots::Color NegativeWeight{230, 97, 1};

// What every node of a network holds for one set of inputs: the inputs first, then each
// layer's outputs. Computed for this network alone, so the numbers are those of the
// network's own arithmetic whatever the simulation's vector width.
std::vector<std::vector<double>> NetworkActivations(const TNeuralNet& Net, const TVector& Inputs);

// Pixels from a weight's size: 1 for a weight near 0, up to 7.
int WeightWidth(double Weight);
// White for 0, deepening to the positive or negative colour at a size of 1 and beyond.
minebots::Color ActivationColor(double Activation);

// The network in columns from left to right: the inputs, each hidden layer, the outputs.
// Below the nodes of every column but the last sits the bias node, whose value is the
// network's bias. One line for every weight, in flat order, coloured by its sign and as
// wide as its size; every node filled by its activation (white when Activations is empty).
// The inputs and the outputs are labelled, with their values.
void DrawNetwork(
    minebots::Canvas& Canvas, const TNeuralNet& Net, const std::vector<std::vector<double>>& Activations, int Width, int Height);
// The same of a network of the interface, as a world gives a sweeper's.
void DrawNetwork(
    minebots::Canvas& Canvas, const minebots::Network& Net, const std::vector<std::vector<double>>& Activations, int Width,
    int Height);

// The names of a sweeper network's nodes, as the picture labels them.
std::string InputLabel(int32_t Input);
std::string OutputLabel(int32_t Output);
