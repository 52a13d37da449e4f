/*
 * Gives a controller that has not run a frame one network to start from. Both functions write it
 * to the genomes as well as the sweepers, so that sweeper i plays what genome i holds.
 */
#include "core/simulation/champion_start.h"

#include "core/foundation/errors.h"

namespace {

void CheckStart(const TController& Controller, const TVector& Weights)
{
    if (Controller.Generations != 0 || Controller.Ticks != 0 || Weights.Count() != Controller.WeightsPerSweeper)
        throw TMinebotsError("a run starts from a network of its own shape, before its first frame");
}

}

void StartFromNetwork(TController& Controller, const TVector& Weights)
{
    CheckStart(Controller, Weights);
    for (int32_t i = 0; i < Controller.SweeperCount; ++i) {
        TGenome& Genome = Controller.GA.Population.GetGenome(i);
        Genome.Weights.Assign(Weights);
        // Mutation draws random numbers, so the order of this loop is part of a seeded run's
        // result.
        if (i > 0)
            Controller.GA.Mutate(Genome.Weights);
        Controller.Sweepers[static_cast<size_t>(i)].LoadWeights(Genome.Weights);
    }
}

void WatchNetwork(TController& Controller, const TVector& Weights)
{
    CheckStart(Controller, Weights);
    for (int32_t i = 0; i < Controller.SweeperCount; ++i) {
        Controller.GA.Population.GetGenome(i).Weights.Assign(Weights);
        Controller.Sweepers[static_cast<size_t>(i)].LoadWeights(Weights);
    }
    // From here on Update ends generations through EndGenerationWithoutBreeding.
    Controller.Breeding = false;
}
