/*
 * Holds genomes by value in one vector, so copying a population copies the weights too. Lookups
 * check the index against the current count, and sorting moves the genomes themselves, which
 * changes what an index refers to.
 */
#include "core/genetic/population.h"

#include <algorithm>

#include "core/foundation/faults.h"

void TGenome::Assign(const TGenome& Source)
{
    Weights.Assign(Source.Weights);
    Fitness = Source.Fitness;
}

int CompareFitness(const TGenome& First, const TGenome& Second)
{
    if (First.Fitness < Second.Fitness)
        return -1;
    return First.Fitness > Second.Fitness ? 1 : 0;
}

TGenome& TPopulation::NewGenome()
{
    return Genomes.emplace_back();
}

TGenome& TPopulation::AddGenome(const TVector& Weights, double Fitness)
{
    // Weights must not belong to this population: appending may move its genomes before the
    // weights are copied.
    TGenome& Genome = NewGenome();
    Genome.Weights.Assign(Weights);
    Genome.Fitness = Fitness;
    return Genome;
}

void TPopulation::Assign(const TPopulation& Source)
{
    Genomes = Source.Genomes;
}

TGenome& TPopulation::GetGenome(int32_t Index)
{
    CheckIndex(Index, Count());
    return Genomes[static_cast<size_t>(Index)];
}

const TGenome& TPopulation::GetGenome(int32_t Index) const
{
    CheckIndex(Index, Count());
    return Genomes[static_cast<size_t>(Index)];
}

void TPopulation::SortByFitness()
{
    // Only a result below 0 counts as "comes before"; equal genomes must give false for a valid
    // ordering.
    std::stable_sort(Genomes.begin(), Genomes.end(),
        [](const TGenome& First, const TGenome& Second) { return CompareFitness(First, Second) < 0; });
}
