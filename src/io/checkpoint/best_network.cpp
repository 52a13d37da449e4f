#include "io/checkpoint/best_network.h"

#include "core/foundation/errors.h"

namespace {

size_t FittestSweeper(const TController& Controller)
{
    size_t Best = 0;
    for (size_t i = 1; i < Controller.Sweepers.size(); ++i)
        if (Controller.Sweepers[i].Fitness > Controller.Sweepers[Best].Fitness)
            Best = i;
    return Best;
}

}

nlohmann::ordered_json BestNetworkOf(const TWorld& World)
{
    if (!World.Controller.AtGenerationEnd())
        throw TMinebotsError("the best network is taken at a generation's end");
    return ChampionJson(World);
}

nlohmann::ordered_json ChampionJson(const TWorld& World)
{
    const TChampion Champion = ChampionOf(World);
    const TParams& Settings = World.Settings;
    return {
        {"format", BestNetworkFormat},
        {"version", BestNetworkVersion},
        {"program_version", MINEBOTS_VERSION},
        {"generation", Champion.Generation},
        {"sweeper", Champion.Sweeper},
        {"fitness", Champion.Fitness},
        {"settings",
            {
                {"iNumInputs", Settings.iNumInputs},
                {"iNumHidden", Settings.iNumHidden},
                {"iNeuronsPerHiddenLayer", Settings.iNeuronsPerHiddenLayer},
                {"iNumOutputs", Settings.iNumOutputs},
                {"dActivationResponse", Settings.dActivationResponse},
                {"dBias", Settings.dBias},
            }},
        {"weights", Champion.Weights.Values()},
    };
}

int32_t FittestGenome(const TPopulation& Population)
{
    int32_t Best = 0;
    for (int32_t i = 1; i < Population.Count(); ++i)
        if (Population.GetGenome(i).Fitness > Population.GetGenome(Best).Fitness)
            Best = i;
    return Best;
}

TChampion ChampionOf(const TWorld& World)
{
    const TController& Controller = World.Controller;
    const TPopulation& Population = Controller.GA.Population;
    TChampion Champion{{}, Controller.Generations, 0, 0};
    if (Controller.AtGenerationEnd()) {
        const size_t Best = FittestSweeper(Controller);
        Champion.Sweeper = static_cast<int32_t>(Best);
        Champion.Generation = Controller.Generations + 1;
        Champion.Fitness = Controller.Sweepers[Best].Fitness;
    } else {
        if (Controller.Generations == 0)
            throw TMinebotsError("the run has not completed a generation, so it has no best network");
        Champion.Sweeper = FittestGenome(Population);
        Champion.Fitness = Population.GetGenome(Champion.Sweeper).Fitness;
    }
    Champion.Weights.Assign(Population.GetGenome(Champion.Sweeper).Weights);
    return Champion;
}
