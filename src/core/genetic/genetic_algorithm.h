#pragma once

#include <cstdint>
#include <vector>

#include "core/foundation/random.h"
#include "core/foundation/vector.h"
#include "core/genetic/population.h"

// Breeds one population of weight vectors into the next: elite copies,
// roulette-wheel selection, single-point crossover and perturbation.
class TGeneticAlgorithm {
public:
    // A population of PopulationSize random genomes; both counts must be at least 1.
    // Every draw of breeding comes from Random, which must outlive the algorithm.
    TGeneticAlgorithm(int32_t Size, double Mutation, double Crossover, int32_t Length, double Perturbation, int32_t Elite,
        int32_t EliteCopies, TRandom& Random);

    // Sorts, takes the statistics of the population it replaces, and breeds exactly PopulationSize genomes.
    void NextGeneration();
    double MeanFitness() const { return TotalFitness / PopulationSize; }
    // The genomes that every NextGeneration copies unchanged, at indices 0 to EliteCopyCount() - 1;
    // 0 when the elite step is skipped.
    int32_t EliteCopyCount() const;

    void ResetStatistics();
    void ComputeStatistics();
    // When no genome is found (negative or non-finite fitness) the last one is returned. Searches
    // the running sums of the last ComputeStatistics when they rise, in a logarithmic number of steps.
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
    double MaxPerturbation;
    int32_t NumElite;
    int32_t NumCopiesElite;

private:
    TRandom& FRandom;
    // Genome i's entry: the fitness of genomes 0 to i, summed in that order as the scan sums it.
    std::vector<double> FRunningFitness;
    bool FRunningFitnessRises = false;
};
