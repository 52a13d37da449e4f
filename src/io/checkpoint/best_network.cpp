#include "io/checkpoint/best_network.h"

#include "core/foundation/errors.h"

namespace {

size_t FittestSweeper(const TController& Controller)
{
    if (!Controller.AtGenerationEnd())
        throw TMinebotsError("the best network is taken at a generation's end");
    size_t Best = 0;
    for (size_t i = 1; i < Controller.Sweepers.size(); ++i)
        if (Controller.Sweepers[i].Fitness > Controller.Sweepers[Best].Fitness)
            Best = i;
    return Best;
}

}

nlohmann::ordered_json BestNetworkOf(const TWorld& World)
{
    const TController& Controller = World.Controller;
    const size_t Best = FittestSweeper(Controller);
    const TParams& Settings = World.Settings;
    const TGenome& Genome = Controller.GA.Population.GetGenome(static_cast<int32_t>(Best));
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
    TChampion Champion{{}, Controller.Generations, 0};
    if (Controller.AtGenerationEnd()) {
        const size_t Best = FittestSweeper(Controller);
        Champion.Weights.Assign(Population.GetGenome(static_cast<int32_t>(Best)).Weights);
        Champion.Generation = Controller.Generations + 1;
        Champion.Fitness = Controller.Sweepers[Best].Fitness;
        return Champion;
    }
    if (Controller.Generations == 0)
        throw TMinebotsError("the run has not completed a generation, so it has no best network");
    const TGenome& Best = Population.GetGenome(FittestGenome(Population));
    Champion.Weights.Assign(Best.Weights);
    Champion.Fitness = Best.Fitness;
    return Champion;
}
