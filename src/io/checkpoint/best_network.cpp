/*
 * Builds the JSON document of the best network from a world that stands at a generation's end, and
 * throws at any other moment.
 */
#include "io/checkpoint/best_network.h"

#include "core/foundation/errors.h"

nlohmann::ordered_json BestNetworkOf(const TWorld& World)
{
    const TController& Controller = World.Controller;
    if (!Controller.AtGenerationEnd())
        throw TMinebotsError("the best network is taken at a generation's end");
    // Starts from index 0 and moves only to a strictly higher fitness, so the world must have at
    // least one sweeper.
    size_t Best = 0;
    for (size_t i = 1; i < Controller.Sweepers.size(); ++i)
        if (Controller.Sweepers[i].Fitness > Controller.Sweepers[Best].Fitness)
            Best = i;
    const TParams& Settings = World.Settings;
    // Sweeper and genome share their index, so the best sweeper's weights are found under the same
    // number.
    const TGenome& Genome = Controller.GA.Population.GetGenome(static_cast<int32_t>(Best));
    // The controller's counter holds the generations already finished, so the one now ending is
    // one more: a counter of 4 is written as 5.
    return {
        {"format", BestNetworkFormat},
        {"version", BestNetworkVersion},
        {"program_version", MINEBOTS_VERSION},
        {"generation", Controller.Generations + 1},
        {"sweeper", Best},
        {"fitness", Controller.Sweepers[Best].Fitness},
        {"settings",
            {
                {"iNumInputs", Settings.iNumInputs},
                {"iNumHidden", Settings.iNumHidden},
                {"iNeuronsPerHiddenLayer", Settings.iNeuronsPerHiddenLayer},
                {"iNumOutputs", Settings.iNumOutputs},
                {"dActivationResponse", Settings.dActivationResponse},
                {"dBias", Settings.dBias},
            }},
        {"weights", Genome.Weights.Values()},
    };
}
