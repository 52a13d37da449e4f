#include "core/simulation/champion_start.h"

#include "core/foundation/errors.h"

void StartFromNetwork(TController& Controller, const TVector& Weights)
{
    if (Controller.Generations != 0 || Controller.Ticks != 0 || Weights.Count() != Controller.WeightsPerSweeper)
        throw TMinebotsError("a run starts from a network of its own shape, before its first frame");
    for (int32_t i = 0; i < Controller.SweeperCount; ++i) {
        TGenome& Genome = Controller.GA.Population.GetGenome(i);
        Genome.Weights.Assign(Weights);
        if (i > 0)
            Controller.GA.Mutate(Genome.Weights);
        Controller.Sweepers[static_cast<size_t>(i)].LoadWeights(Genome.Weights);
    }
}
