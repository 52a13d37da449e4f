/*
 * Replaces a population by its offspring. NextGeneration sorts by ascending fitness, then builds
 * the totals and running sums over that order, copies the elite from the top end and fills the
 * other places with selected, crossed and mutated pairs. Selection searches sums that are matched
 * to genomes by index, so the population must not be reordered between ComputeStatistics and
 * SelectRoulette. The draws share one TRandom, so their number and order are part of the result.
 */
#include "core/genetic/genetic_algorithm.h"

#include <algorithm>
#include <string>

#include "core/foundation/faults.h"

namespace {

// Returns the value, so that a member initialiser can check it before the constructor's body runs.
// A PopulationSize of 0 would make MeanFitness divide by zero.
int32_t AtLeastOne(const char* What, int32_t Value)
{
    if (Value < 1)
        throw minebots::Error(std::string(What) + " must be at least 1, not " + std::to_string(Value));
    return Value;
}

}

TGeneticAlgorithm::TGeneticAlgorithm(int32_t Size, double Mutation, double Crossover, int32_t Length, double Perturbation,
    int32_t Elite, int32_t EliteCopies, TRandom& Random)
    : PopulationSize(AtLeastOne("The population size", Size)),
      ChromosomeLength(AtLeastOne("The chromosome length", Length)),
      MutationRate(Mutation),
      CrossoverRate(Crossover),
      MaxPerturbation(Perturbation),
      NumElite(Elite),
      NumCopiesElite(EliteCopies),
      FRandom(Random)
{
    ResetStatistics();
    for (int32_t i = 0; i < PopulationSize; ++i) {
        TGenome& Genome = Population.NewGenome();
        for (int32_t k = 0; k < ChromosomeLength; ++k)
            Genome.Weights.Add(FRandom.RandomSigned());
    }
}

void TGeneticAlgorithm::ResetStatistics()
{
    TotalFitness = 0;
    BestFitness = 0;
}

void TGeneticAlgorithm::ComputeStatistics()
{
    // Starts at 0, so when no fitness is positive BestFitness keeps the value it had before the
    // call.
    double Highest = 0;
    double Running = 0;
    FRunningFitness.clear();
    FRunningFitnessRises = true;
    for (int32_t i = 0; i < PopulationSize; ++i) {
        const double Fitness = Population.GetGenome(i).Fitness;
        if (Fitness > Highest) {
            Highest = Fitness;
            BestFitness = Fitness;
        }
        // Adds to the total already there: ResetStatistics must run first, or a second call would
        // count the population twice.
        TotalFitness = TotalFitness + Fitness;
        const double Next = Running + Fitness;
        // A negative or NaN fitness breaks the order that the search needs.
        FRunningFitnessRises = FRunningFitnessRises && Next >= Running;
        Running = Next;
        FRunningFitness.push_back(Running);
    }
}

const TGenome& TGeneticAlgorithm::SelectRoulette() const
{
    // Each genome owns a share of the total as wide as its fitness. Fitness 1, 2 and 5 gives
    // running sums 1, 3 and 8; a draw of 0.25 makes the slice 2, which falls to the second genome.
    const double Slice = FRandom.RandomUnit() * TotalFitness;
    // A NaN slice fails this test and goes to the scan. It compares false with every sum, so
    // lower_bound would return the first genome where the scan ends at the last.
    if (FRunningFitnessRises && Slice == Slice) {
        // The first genome whose running sum reaches the slice, as the scan below finds it.
        const auto Found = std::lower_bound(FRunningFitness.begin(), FRunningFitness.end(), Slice);
        if (Found != FRunningFitness.end())
            return Population.GetGenome(static_cast<int32_t>(Found - FRunningFitness.begin()));
        return Population.GetGenome(PopulationSize - 1);
    }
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
    const double Chance = FRandom.RandomUnit();
    // Compares addresses, not contents: selection can return one genome twice, and crossing it
    // with itself would only rebuild it. This path makes one draw, the crossing path two.
    if (Chance > CrossoverRate || &FirstParent == &SecondParent) {
        FirstChild.Assign(FirstParent);
        SecondChild.Assign(SecondParent);
        return;
    }
    // The upper bound is exclusive, so with length 5 the cut is 0 to 3. Cut 2 gives the first
    // child weights 0 and 1 of the first parent and 2 to 4 of the second. The children are
    // appended to from here on, so they must arrive empty.
    const int32_t Cut = FRandom.RandomInRange(0, ChromosomeLength - 1);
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
        const double Chance = FRandom.RandomUnit();
        // Chance can be 0 but not 1, so a rate of 0 changes no weight and a rate of 1 changes each
        // one. An unchanged weight costs one engine call, a changed one three.
        if (Chance < MutationRate)
            Chromosome.SetValue(i, FRandom.RandomSigned() * MaxPerturbation + Chromosome.GetValue(i));
    }
}

void TGeneticAlgorithm::CopyElite(int32_t EliteCount, int32_t Copies, TPopulation& Target) const
{
    if (EliteCount <= 0 || Copies <= 0)
        return;
    if (EliteCount > PopulationSize)
        RaiseIndexError(PopulationSize - EliteCount);
    // Relies on ascending order, which puts the best genomes last: with 10 genomes and an
    // EliteCount of 2, indices 8 and 9 are copied.
    for (int32_t i = PopulationSize - EliteCount; i < PopulationSize; ++i)
        for (int32_t Copy = 0; Copy < Copies && Target.Count() < PopulationSize; ++Copy)
            Target.NewGenome().Assign(Population.GetGenome(i));
}

int32_t TGeneticAlgorithm::EliteCopyCount() const
{
    // Must agree with the test in NextGeneration. Three elite genomes copied once give an odd
    // product and so 0; four copied twice give 8, or PopulationSize if that is less. The product
    // is 64-bit because two int32_t factors can overflow 32 bits.
    const int64_t EliteProduct = int64_t{NumCopiesElite} * NumElite;
    if (EliteProduct % 2 != 0 || NumElite <= 0 || NumCopiesElite <= 0)
        return 0;
    return static_cast<int32_t>(std::min<int64_t>(EliteProduct, PopulationSize));
}

void TGeneticAlgorithm::NextGeneration()
{
    ResetStatistics();
    Population.SortByFitness();
    ComputeStatistics();

    // Built apart from Population, since First and Second below refer to genomes of the old one
    // until the last pair is bred.
    TPopulation Next;
    const int64_t EliteProduct = int64_t{NumCopiesElite} * NumElite;
    if (EliteProduct % 2 == 0)
        CopyElite(NumElite, NumCopiesElite, Next);
    while (Next.Count() < PopulationSize) {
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
    // The sums belong to the population just replaced.
    FRunningFitness.clear();
    // Sends SelectRoulette to the scan until ComputeStatistics runs again. TotalFitness and
    // BestFitness are kept, so MeanFitness still describes the replaced population.
    FRunningFitnessRises = false;
}
