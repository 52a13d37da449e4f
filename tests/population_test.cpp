/*
 * Checks how a population stores, copies, orders and bounds-checks its genomes. WithFitness gives
 * each genome its insertion index as its only weight, and FirstWeights reads those weights back,
 * so a test can tell where each genome ended up after a copy or a sort.
 */
#include "core/genetic/population.h"

#include <vector>

#include "support.h"

namespace {

// Genome i has the single weight i and the given fitness.
TPopulation WithFitness(std::initializer_list<double> Fitness)
{
    TPopulation Population;
    double Weight = 0;
    for (double Value : Fitness)
        Population.AddGenome(VectorOf({Weight++}), Value);
    return Population;
}

std::vector<double> FirstWeights(const TPopulation& Population)
{
    std::vector<double> Weights;
    for (int32_t i = 0; i < Population.Count(); ++i)
        Weights.push_back(Population.GetGenome(i).Weights.GetValue(0));
    return Weights;
}

}

TEST(PopulationTest, NewGenomesAreEmpty)
{
    TPopulation Population;
    EXPECT_EQ(Population.Count(), 0);
    const TGenome& Genome = Population.NewGenome();
    EXPECT_EQ(Genome.Weights.Count(), 0);
    EXPECT_EQ(Genome.Fitness, 0);
    EXPECT_EQ(Population.Count(), 1);
}

TEST(PopulationTest, AddGenomeCopiesTheVector)
{
    TPopulation Population;
    TVector Weights = VectorOf({1, 2, 3});
    Population.AddGenome(Weights, 2.5);
    // Changing and clearing the caller's vector would show in the stored genome if the two shared
    // storage.
    Weights.SetValue(0, 9);
    Weights.Clear();
    EXPECT_EQ(Population.GetGenome(0).Weights, VectorOf({1, 2, 3}));
    EXPECT_EQ(Population.GetGenome(0).Fitness, 2.5);
}

TEST(PopulationTest, AssignMakesDeepCopiesInOrder)
{
    const TPopulation Source = WithFitness({1, 2, 3});
    TPopulation Target = WithFitness({9, 9, 9, 9, 9});
    Target.Assign(Source);
    ASSERT_EQ(Target.Count(), 3);
    EXPECT_EQ(FirstWeights(Target), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(Target.GetGenome(2).Fitness, 3);
    // The source must still read 0 here, which fails if Assign shares weights between the two
    // populations.
    Target.GetGenome(0).Weights.SetValue(0, 42);
    EXPECT_EQ(Source.GetGenome(0).Weights.GetValue(0), 0);

    // An empty source must drop the three genomes the target holds by now.
    Target.Assign(TPopulation());
    EXPECT_EQ(Target.Count(), 0);
}

TEST(PopulationTest, SortIsAscendingAndStable)
{
    TPopulation Population = WithFitness({2, 0, 5, 1});
    Population.SortByFitness();
    // Fitnesses 0, 1, 2, 5 sat at indices 1, 3, 0, 2.
    EXPECT_EQ(FirstWeights(Population), (std::vector<double>{1, 3, 0, 2}));

    TPopulation Ties = WithFitness({3, 3, 1, 3});
    Ties.SortByFitness();
    // Genomes 0, 1 and 3 tie at fitness 3, so they keep that order behind genome 2.
    EXPECT_EQ(FirstWeights(Ties), (std::vector<double>{2, 0, 1, 3}));
}

TEST(PopulationTest, CompareFitness)
{
    TGenome Low, High;
    Low.Fitness = 1;
    High.Fitness = 2;
    EXPECT_EQ(CompareFitness(Low, High), -1);
    EXPECT_EQ(CompareFitness(High, Low), 1);
    EXPECT_EQ(CompareFitness(High, High), 0);
}

TEST(PopulationTest, IndicesOutsideThePopulationRaise)
{
    TPopulation Population = WithFitness({1, 2, 3});
    EXPECT_ERROR(Population.GetGenome(3), "List index out of bounds (3)");
    EXPECT_ERROR(Population.GetGenome(-1), "List index out of bounds (-1)");
}
