#pragma once

#include <cstdint>

#include "foundation/vector.h"
#include "genetic/population.h"

// Breeds one population of weight vectors into the next: elite copies,
// roulette-wheel selection, single-point crossover and perturbation.
class TGeneticAlgorithm {
public:
    // A population of PopulationSize random genomes; both counts must be at least 1.
    TGeneticAlgorithm(int32_t PopulationSize, double MutationRate, double CrossoverRate, int32_t ChromosomeLength);

    // Sorts, takes the statistics of the population it replaces, and breeds exactly PopulationSize genomes.
    void NextGeneration();
    double MeanFitness() const { return TotalFitness / PopulationSize; }

    void ResetStatistics();
    void ComputeStatistics();
    // When no genome is found (negative or non-finite fitness) the last one is returned.
    const TGenome& SelectRoulette() const;
    void Crossover(const TVector& FirstParent, const TVector& SecondParent, TVector& FirstChild, TVector& SecondChild) const;
    void Mutate(TVector& Chromosome) const;
    // Copies the EliteCount best genomes, each Copies times, while Target has room.
    void CopyElite(int32_t EliteCount, int32_t Copies, TPopulation& Target) const;

    TPopulation Population;
    int32_t PopulationSize;
    int32_t ChromosomeLength;
    double TotalFitness = 0;
    double BestFitness = 0;
    double MutationRate;
    double CrossoverRate;
};
