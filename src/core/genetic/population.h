#pragma once

#include <cstdint>
#include <vector>

#include "core/foundation/vector.h"

// A chromosome of network weights and the fitness they earned.
class TGenome {
public:
    TVector Weights;
    double Fitness = 0;

    void Assign(const TGenome& Source);
};

// -1, 0 or 1 as First's fitness is below, equal to or above Second's.
int CompareFitness(const TGenome& First, const TGenome& Second);

// An ordered collection of genomes; every copy is deep.
class TPopulation {
public:
    // The returned genome stays owned by the population; it is valid until the next change of Count.
    TGenome& NewGenome();
    TGenome& AddGenome(const TVector& Weights, double Fitness);
    void Assign(const TPopulation& Source);
    void Clear() { Genomes.clear(); }
    int32_t Count() const { return static_cast<int32_t>(Genomes.size()); }
    TGenome& GetGenome(int32_t Index);
    const TGenome& GetGenome(int32_t Index) const;
    // Ascending fitness; stable, so equal fitness keeps its order and runs repeat.
    void SortByFitness();

private:
    std::vector<TGenome> Genomes;
};
