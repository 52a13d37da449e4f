#include "io/checkpoint/best_network.h"

#include "core/foundation/errors.h"

nlohmann::ordered_json BestNetworkOf(const TWorld& World)
{
    const TController& Controller = World.Controller;
    if (!Controller.LastBest)
        throw TMinebotsError("the best network is taken once a generation has ended");
    const TGenerationBest& Best = *Controller.LastBest;
    const TParams& Settings = World.Settings;
    return {
        {"format", BestNetworkFormat},
        {"version", BestNetworkVersion},
        {"program_version", MINEBOTS_VERSION},
        {"generation", Controller.Generations},
        {"sweeper", Best.Sweeper},
        {"fitness", Best.Fitness},
        {"settings",
            {
                {"iNumInputs", Settings.iNumInputs},
                {"iNumHidden", Settings.iNumHidden},
                {"iNeuronsPerHiddenLayer", Settings.iNeuronsPerHiddenLayer},
                {"iNumOutputs", Settings.iNumOutputs},
                {"dActivationResponse", Settings.dActivationResponse},
                {"dBias", Settings.dBias},
            }},
        {"weights", Best.Weights.Values()},
    };
}
