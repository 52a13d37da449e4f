/*
 * Builds networks from the fixture's Settings and checks their shape, weights and outputs. The
 * weights form one flat sequence, layer by layer and neuron by neuron, with a neuron's bias weight
 * after its input weights; drawing, loading, collecting and the neurons' own views share that
 * order. Update and LayerOutputs both pass each layer's sigmoid values on to the next layer, and
 * the sigmoid is also tested alone at its extremes.
 */
#include "core/neural/neural_net.h"

#include <cmath>
#include <numeric>

#include "core/math/deterministic_math.h"
#include "support.h"

namespace {

class NeuralNetTest : public TSeededTest {
protected:
    void Shape(int32_t Inputs, int32_t Hidden, int32_t PerHidden, int32_t Outputs)
    {
        Settings.iNumInputs = Inputs;
        Settings.iNumHidden = Hidden;
        Settings.iNeuronsPerHiddenLayer = PerHidden;
        Settings.iNumOutputs = Outputs;
    }
};

TVector Counting(int32_t Count)
{
    // Each value equals its index, so a weight read back tells its place in the flat order.
    TVector Vector;
    for (int32_t i = 0; i < Count; ++i)
        Vector.Add(i);
    return Vector;
}

}

TEST_F(NeuralNetTest, WeightCountFollowsTheShape)
{
    struct TCase {
        int32_t Inputs, Hidden, PerHidden, Outputs, Weights;
    };
    // A neuron has one weight per input plus one for the bias: 4-6-2 needs 6 * 5 + 2 * 7 = 44.
    // Without hidden layers PerHidden has no effect, and with an empty hidden layer the two
    // outputs keep just their bias weights, which gives 2.
    const TCase Cases[] = {
        {4, 1, 6, 2, 44},
        {4, 2, 6, 2, 86},
        {4, 0, 6, 2, 10},
        {3, 0, 9, 1, 4},
        {4, 1, 0, 2, 2},
        {0, 0, 0, 0, 0},
    };
    for (const TCase& Case : Cases) {
        Shape(Case.Inputs, Case.Hidden, Case.PerHidden, Case.Outputs);
        const TNeuralNet Net(Settings, Random);
        EXPECT_EQ(Net.WeightCount(), Case.Weights)
            << Case.Inputs << "-" << Case.Hidden << "x" << Case.PerHidden << "-" << Case.Outputs;
        EXPECT_EQ(Net.Layers.size(), static_cast<size_t>(std::max(Case.Hidden, 0) + 1));
    }
}

TEST_F(NeuralNetTest, NegativeCountsAreRejectedByName)
{
    const std::pair<int32_t TParams::*, const char*> Cases[] = {
        {&TParams::iNumInputs, "iNumInputs is -1: a network count cannot be negative"},
        {&TParams::iNumHidden, "iNumHidden is -1: a network count cannot be negative"},
        {&TParams::iNeuronsPerHiddenLayer, "iNeuronsPerHiddenLayer is -1: a network count cannot be negative"},
        {&TParams::iNumOutputs, "iNumOutputs is -1: a network count cannot be negative"},
    };
    for (const auto& [Field, Message] : Cases) {
        // The shape is restored each round so that exactly one count is negative and the message
        // must name that one.
        Shape(4, 1, 6, 2);
        Settings.*Field = -1;
        EXPECT_ERROR(TNeuralNet(Settings, Random), Message);
    }
}

TEST_F(NeuralNetTest, WeightsAreDrawnInFlatOrderTwoDrawsEach)
{
    const std::mt19937_64 Start = Random.Engine;
    const TNeuralNet Net(Settings, Random);
    TVector Weights;
    Net.CollectWeights(Weights);
    ASSERT_EQ(Weights.Count(), 44);

    // Rewinding the engine replays the draws, so the k-th RandomSigned must equal the k-th
    // collected weight. At two engine calls each, 44 weights take the 88 calls checked below.
    Random.Engine = Start;
    for (int32_t k = 0; k < Weights.Count(); ++k) {
        const double Expected = Random.RandomSigned();
        EXPECT_EQ(Weights.GetValue(k), Expected) << "weight " << k;
        EXPECT_GT(Expected, -1);
        EXPECT_LT(Expected, 1);
    }
    Random.Engine = Start;
    EXPECT_EQ(EngineCallsOf(Random, [this] { TNeuralNet(Settings, Random); }), 88);
}

TEST_F(NeuralNetTest, NeuronsViewTheirPlaceInTheFlatOrder)
{
    TNeuralNet Net(Settings, Random);
    // Layer 0 fills indexes 0 to 29, five per neuron, so its neuron 1 starts at 5. Layer 1 starts
    // at 30 with seven per neuron, so the last weight of its neuron 1 is 30 + 7 + 6 = 43.
    // InputCount leaves the bias out and is 6 there.
    Net.LoadWeights(Counting(44));
    // Layer 0: 6 neurons of 4 inputs and a bias; layer 1: 2 neurons of 6 inputs and a bias.
    EXPECT_EQ(Net.Layers[0].GetNeuron(1).Weights[0], 5);
    EXPECT_EQ(Net.Layers[0].GetNeuron(5).Weights[4], 29);
    EXPECT_EQ(Net.Layers[1].GetNeuron(0).Weights[0], 30);
    EXPECT_EQ(Net.Layers[1].GetNeuron(1).Weights[6], 43);
    EXPECT_EQ(Net.Layers[1].GetNeuron(1).InputCount, 6);
    EXPECT_ERROR(Net.Layers[1].GetNeuron(2), "List index out of bounds (2)");
    EXPECT_ERROR(Net.Layers[0].GetNeuron(-1), "List index out of bounds (-1)");
}

TEST_F(NeuralNetTest, LoadAndCollectRoundTrip)
{
    TNeuralNet Net(Settings, Random);
    TVector Original;
    Net.CollectWeights(Original);
    Net.LoadWeights(Original);
    // Again starts with three values to show that CollectWeights replaces the content and does not
    // append to it.
    TVector Again = Counting(3);
    Net.CollectWeights(Again);
    EXPECT_EQ(Again, Original);

    Net.LoadWeights(Counting(50)); // values beyond the last weight are ignored
    Net.CollectWeights(Again);
    EXPECT_EQ(Again, Counting(44));
}

TEST_F(NeuralNetTest, LoadingTooFewWeightsOverwritesThenRaises)
{
    TNeuralNet Net(Settings, Random);
    TVector Before;
    Net.CollectWeights(Before);
    // Loading writes as it reads and does not roll back: weights 0 and 1 are already replaced when
    // reading index 2 fails, and the rest keep their old values.
    EXPECT_ERROR(Net.LoadWeights(VectorOf({7, 8})), "List index out of bounds (2)");
    TVector After;
    Net.CollectWeights(After);
    EXPECT_EQ(After.GetValue(0), 7);
    EXPECT_EQ(After.GetValue(1), 8);
    EXPECT_EQ(After.GetValue(2), Before.GetValue(2));
}

TEST_F(NeuralNetTest, UpdateSumsInputsUpwardThenAddsTheBias)
{
    Shape(3, 0, 0, 1);
    Settings.dBias = -1;
    Settings.dActivationResponse = 0.5;
    TNeuralNet Net(Settings, Random);
    Net.LoadWeights(VectorOf({0.1, 0.7, -0.3, 0.45}));
    TVector Outputs = VectorOf({9, 9, 9});
    Net.Update(VectorOf({1e16, 3, -1e16}), Outputs);
    // Summed in another order the large inputs would swallow the small ones.
    const double Sum = ((0.0 + 1e16 * 0.1) + 3 * 0.7) + -1e16 * -0.3;
    const double NetInput = Sum + 0.45 * -1;
    ASSERT_EQ(Outputs.Count(), 1);
    EXPECT_EQ(Outputs.GetValue(0), 1 / (1 + DeterministicExp(-NetInput / 0.5)));
}

TEST_F(NeuralNetTest, HiddenLayersFeedTheNextLayer)
{
    Shape(1, 1, 1, 1);
    Settings.dBias = 2;
    Settings.dActivationResponse = 1;
    TNeuralNet Net(Settings, Random);
    // The first pair belongs to the hidden neuron, the second to the output. The hidden sum is 0.8
    // * 0.5 - 0.25 * 2 = -0.1, giving about 0.475; the output sum is 0.475 * 3 + 0.125 * 2, about
    // 1.675, giving about 0.842.
    Net.LoadWeights(VectorOf({0.5, -0.25, 3, 0.125}));
    TVector Outputs;
    Net.Update(VectorOf({0.8}), Outputs);
    const double Hidden = TNeuralNet::Sigmoid(0.8 * 0.5 + -0.25 * 2, 1);
    EXPECT_EQ(Outputs.GetValue(0), TNeuralNet::Sigmoid(Hidden * 3 + 0.125 * 2, 1));
    EXPECT_EQ(Net.LayerOutputs(VectorOf({0.8})), (std::vector<std::vector<double>>{{Hidden}, {Outputs.GetValue(0)}}));
}

TEST_F(NeuralNetTest, LayerOutputsEndInUpdatesOutputsAndDrawNothing)
{
    for (const auto& [Hidden, PerHidden] : {std::pair{0, 0}, {1, 6}, {3, 2}}) {
        Shape(4, Hidden, PerHidden, 2);
        TNeuralNet Net(Settings, Random);
        const TVector Inputs = VectorOf({0.6, -0.8, 0.3, 0.1});
        std::vector<std::vector<double>> Layers;
        EXPECT_EQ(EngineCallsOf(Random, [&] { Layers = Net.LayerOutputs(Inputs); }), 0);
        ASSERT_EQ(Layers.size(), static_cast<size_t>(Hidden) + 1);
        for (int32_t i = 0; i < Hidden; ++i)
            EXPECT_EQ(Layers[static_cast<size_t>(i)].size(), static_cast<size_t>(PerHidden));
        TVector Outputs;
        Net.Update(Inputs, Outputs);
        EXPECT_EQ(Layers.back(), std::vector<double>(Outputs.Values().begin(), Outputs.Values().end())) << Hidden;
        EXPECT_EQ(Net.LayerOutputs(Inputs), Layers) << "Update changed nothing that they read";
    }
}

TEST_F(NeuralNetTest, ZeroWeightsGiveOneHalfWhateverTheInputs)
{
    TNeuralNet Net(Settings, Random);
    TVector Zeros;
    for (int i = 0; i < 44; ++i)
        Zeros.Add(0);
    Net.LoadWeights(Zeros);
    // Five old values must shrink to the two outputs, each the sigmoid of a sum of 0.
    TVector Outputs = VectorOf({1, 2, 3, 4, 5});
    Net.Update(VectorOf({5, -3, 100, 0.5}), Outputs);
    EXPECT_EQ(Outputs, VectorOf({0.5, 0.5}));
}

TEST_F(NeuralNetTest, UpdateIsRepeatableAndAlwaysGivesOutputCountValues)
{
    TNeuralNet Net(Settings, Random);
    TVector First = VectorOf({1, 2, 3});
    TVector Second;
    Net.Update(VectorOf({0.6, 0.8, 0, 0}), First);
    Net.Update(VectorOf({0.6, 0.8, 0, 0}), Second);
    EXPECT_EQ(First, Second);
    ASSERT_EQ(First.Count(), 2);
    for (double Value : First.Values()) {
        EXPECT_GT(Value, 0);
        EXPECT_LT(Value, 1);
    }
}

TEST_F(NeuralNetTest, WrongInputCountRaisesAndLeavesTheOutputs)
{
    TNeuralNet Net(Settings, Random);
    for (int32_t Count : {3, 5}) {
        // The counts 3 and 5 lie on both sides of the expected 4. The 7 survives because the count
        // is checked before Outputs is touched.
        TVector Outputs = VectorOf({7});
        EXPECT_ERROR(Net.Update(Counting(Count), Outputs), "Invalid number of inputs passed to TNeuralNet.Update!!!");
        EXPECT_ERROR(Net.LayerOutputs(Counting(Count)), "Invalid number of inputs passed to TNeuralNet.Update!!!");
        EXPECT_EQ(Outputs, VectorOf({7}));
    }
}

TEST_F(NeuralNetTest, ZeroResponseRaisesADivisionError)
{
    Settings.dActivationResponse = 0;
    // Construction accepts a response of 0; the error appears only when Update divides by it.
    TNeuralNet Net(Settings, Random);
    TVector Outputs;
    EXPECT_ERROR(Net.Update(VectorOf({0.6, 0.8, 0, 0}), Outputs), "Floating point division by zero");
}

TEST(SigmoidTest, IsSymmetricAndSaturatesWithoutError)
{
    // A negative response mirrors the curve, and 1e-300 makes the quotients huge, yet the values
    // for X and -X still add up to 1.
    for (double Response : {0.1, 1.0, -2.0, 1e-300}) {
        EXPECT_EQ(TNeuralNet::Sigmoid(0, Response), 0.5);
        for (double X : {0.25, 1.0, 3.0, 40.0})
            EXPECT_NEAR(TNeuralNet::Sigmoid(X, Response) + TNeuralNet::Sigmoid(-X, Response), 1, 1e-15);
    }
    EXPECT_GT(TNeuralNet::Sigmoid(1, 1), TNeuralNet::Sigmoid(1, 2)) << "a larger response is flatter";
    EXPECT_EQ(TNeuralNet::Sigmoid(1e6, 1), 1);
    EXPECT_EQ(TNeuralNet::Sigmoid(-1e6, 1), 0);
    // The quotient overflows to infinity here, which counts as saturation and not as an error.
    EXPECT_EQ(TNeuralNet::Sigmoid(1e308, 1e-308), 1);
    EXPECT_EQ(TNeuralNet::Sigmoid(-INFINITY, 1), 0);
}

TEST(SigmoidTest, ZeroResponseAndNaNRaise)
{
    // A nonzero value over 0 is a division by zero, while 0 / 0 has no defined result and is
    // reported as an invalid operation.
    EXPECT_ERROR(TNeuralNet::Sigmoid(1, 0), "Floating point division by zero");
    EXPECT_ERROR(TNeuralNet::Sigmoid(0, 0), "Invalid floating point operation");
    EXPECT_ERROR(TNeuralNet::Sigmoid(NAN, 1), "Invalid floating point operation");
}
