#include "io/checkpoint/best_network.h"

#include "core/foundation/faults.h"

const TGenerationBest& GenerationBestOf(const minebots::detail::World& World)
{
    const TController& Controller = World.Controller;
    if (Controller.GetLastBest())
        return *Controller.GetLastBest();
    if (Controller.GetGenerations() == 0)
        throw minebots::Error("the best network is taken once a generation has ended");
    throw minebots::Error("the run goes on from a checkpoint that holds no \"best\" (a checkpoint of version 1), so it "
                         "has no best network until a generation ends");
}

nlohmann::ordered_json BestNetworkOf(const minebots::detail::World& World)
{
    const TGenerationBest& Best = GenerationBestOf(World);
    const TParams& Settings = World.Settings;
    return {
        {"format", BestNetworkFormat},
        {"version", BestNetworkVersion},
        {"program_version", MINEBOTS_VERSION},
        {"generation", World.Controller.GetGenerations()},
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
