/*
 * Seeds a fresh controller from one network. Both entry points check the start, lay the genomes
 * end to end in sweeper order and hand them over in a single SetWeights call.
 */
#include "core/simulation/champion_start.h"

#include <vector>

#include "core/foundation/faults.h"

namespace {

void CheckStart(const TController& Controller, const TVector& Weights)
{
    if (Controller.GetGenerations() != 0 || Controller.GetTicks() != 0 || Weights.Count() != Controller.GetWeightsPerSweeper())
        throw minebots::Error("a run starts from a network of its own shape, before its first frame");
}

}

void StartFromNetwork(TController& Controller, const TVector& Weights)
{
    CheckStart(Controller, Weights);
    std::vector<double> Genomes;
    for (int32_t i = 0; i < Controller.GetSweeperCount(); ++i) {
        TVector Genome = Weights;
        // Genome 0 skips Mutate, so it costs no draw and the given network competes unchanged.
        if (i > 0)
            Controller.GetGA().Mutate(Genome);
        Genomes.insert(Genomes.end(), Genome.Values().begin(), Genome.Values().end());
    }
    Controller.SetWeights(Genomes);
}

void WatchNetwork(TController& Controller, const TVector& Weights)
{
    CheckStart(Controller, Weights);
    std::vector<double> Genomes;
    for (int32_t i = 0; i < Controller.GetSweeperCount(); ++i)
        Genomes.insert(Genomes.end(), Weights.Values().begin(), Weights.Values().end());
    Controller.SetWeights(Genomes);
    // SetWeights leaves Breeding alone, so without this the first generation end would breed the
    // copies.
    Controller.StopBreeding();
}
