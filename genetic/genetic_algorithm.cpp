/*
 * Evolves a population of weight vectors with the shared random engine. NextGeneration drives the
 * rest: it sorts and sums up the current genomes, fills a new population with elite copies and
 * then with mutated children of roulette-picked parents, and finally replaces the old one.
 * Selection needs the fitness total and elitism needs the sorted order, so both must be ready
 * before breeding. The order of the random draws is part of the result of a seeded run.
 */
#include "genetic/genetic_algorithm.h"

#include <string>

#include "foundation/errors.h"
#include "foundation/params.h"
#include "foundation/random.h"

namespace {

int32_t AtLeastOne(const char* What, int32_t Value)
{
    if (Value < 1)
        throw TMinebotsError(std::string(What) + " must be at least 1, not " + std::to_string(Value));
    return Value;
}

}

// The counts are checked in the initializer list, before a genome is made.
TGeneticAlgorithm::TGeneticAlgorithm(int32_t PopulationSize, double MutationRate, double CrossoverRate, int32_t ChromosomeLength)
    : PopulationSize(AtLeastOne("The population size", PopulationSize)),
      ChromosomeLength(AtLeastOne("The chromosome length", ChromosomeLength)),
      MutationRate(MutationRate),
      CrossoverRate(CrossoverRate)
{
    ResetStatistics();
    for (int32_t i = 0; i < PopulationSize; ++i) {
        TGenome& Genome = Population.NewGenome();
        for (int32_t k = 0; k < ChromosomeLength; ++k)
            Genome.Weights.Add(RandomSigned());
    }
}

void TGeneticAlgorithm::ResetStatistics()
{
    TotalFitness = 0;
    BestFitness = 0;
}

// Adds to TotalFitness, so ResetStatistics must come first. BestFitness keeps its reset value of 0
// when no fitness is above 0.
void TGeneticAlgorithm::ComputeStatistics()
{
    double Highest = 0;
    for (int32_t i = 0; i < PopulationSize; ++i) {
        const double Fitness = Population.GetGenome(i).Fitness;
        if (Fitness > Highest) {
            Highest = Fitness;
            BestFitness = Fitness;
        }
        TotalFitness = TotalFitness + Fitness;
    }
}

const TGenome& TGeneticAlgorithm::SelectRoulette() const
{
    // Fitness 1, 2 and 5 give a total of 8; a draw of 0.25 makes Slice 2, and the running sums 1
    // and 3 pick the second genome. With a total of 0 the first genome's sum already reaches the
    // slice.
    const double Slice = RandomUnit() * TotalFitness;
    double Running = 0;
    for (int32_t i = 0; i < PopulationSize; ++i) {
        Running = Running + Population.GetGenome(i).Fitness;
        if (Running >= Slice)
            return Population.GetGenome(i);
    }
    return Population.GetGenome(PopulationSize - 1);
}

void TGeneticAlgorithm::Crossover(
    const TVector& FirstParent, const TVector& SecondParent, TVector& FirstChild, TVector& SecondChild) const
{
    const double Chance = RandomUnit();
    // Parents are compared by address: one genome picked twice is copied without drawing a cut.
    if (Chance > CrossoverRate || &FirstParent == &SecondParent) {
        FirstChild.Assign(FirstParent);
        SecondChild.Assign(SecondParent);
        return;
    }
    // For 5 weights Cut is 0 to 3, so at least the last weight changes sides. The loops append, so
    // both children must arrive empty.
    const int32_t Cut = RandomInRange(0, ChromosomeLength - 1);
    for (int32_t i = 0; i < Cut; ++i) {
        FirstChild.Add(FirstParent.GetValue(i));
        SecondChild.Add(SecondParent.GetValue(i));
    }
    for (int32_t i = Cut; i < FirstParent.Count(); ++i) {
        FirstChild.Add(SecondParent.GetValue(i));
        SecondChild.Add(FirstParent.GetValue(i));
    }
}

void TGeneticAlgorithm::Mutate(TVector& Chromosome) const
{
    for (int32_t i = 0; i < Chromosome.Count(); ++i) {
        // One draw for each weight, and two more for a weight that mutates.
        const double Chance = RandomUnit();
        if (Chance < MutationRate)
            Chromosome.SetValue(i, RandomSigned() * Params.dMaxPerturbation + Chromosome.GetValue(i));
    }
}

void TGeneticAlgorithm::CopyElite(int32_t EliteCount, int32_t Copies, TPopulation& Target) const
{
    if (EliteCount <= 0 || Copies <= 0)
        return;
    if (EliteCount > PopulationSize)
        RaiseIndexError(PopulationSize - EliteCount);
    // Relies on ascending fitness: the best genomes are at the end, and the weakest of the elite
    // is copied first.
    for (int32_t i = PopulationSize - EliteCount; i < PopulationSize; ++i)
        for (int32_t Copy = 0; Copy < Copies && Target.Count() < PopulationSize; ++Copy)
            Target.NewGenome().Assign(Population.GetGenome(i));
}

void TGeneticAlgorithm::NextGeneration()
{
    ResetStatistics();
    Population.SortByFitness();
    ComputeStatistics();

    TPopulation Next;
    // An odd product skips elitism altogether: 2 copies of 3 elites go in, 1 copy of 3 does not.
    // The 64-bit product cannot overflow.
    const int64_t EliteProduct = int64_t{Params.iNumCopiesElite} * Params.iNumElite;
    if (EliteProduct % 2 == 0)
        CopyElite(Params.iNumElite, Params.iNumCopiesElite, Next);
    while (Next.Count() < PopulationSize) {
        // Both references point into Population, which stays unchanged until the loop is over.
        const TGenome& First = SelectRoulette();
        const TGenome& Second = SelectRoulette();
        TVector FirstChild;
        TVector SecondChild;
        Crossover(First.Weights, Second.Weights, FirstChild, SecondChild);
        Mutate(FirstChild);
        Mutate(SecondChild);
        Next.AddGenome(FirstChild, 0);
        // A pair is always bred whole, so the draws stay the same; the second child needs room.
        if (Next.Count() < PopulationSize)
            Next.AddGenome(SecondChild, 0);
    }
    Population.Assign(Next);
}
