/*
 * Checks the genetic algorithm piece by piece: its first population, roulette selection, elite
 * copying, crossover, mutation and the size of each new population. Tests build an algorithm with
 * Breeder, which reads Settings as they stand at that moment, so a test edits Settings first. Tag
 * then marks the genomes, and after a step the marks show which genome went where. The algorithm
 * draws from the fixture's own Random, which lets tests count its draws with EngineCallsOf or
 * predict them from a copy.
 */
#include "core/genetic/genetic_algorithm.h"

#include <cmath>
#include <set>
#include <vector>

#include "support.h"

namespace {

class GeneticAlgorithmTest : public TSeededTest {
protected:
    // An algorithm that takes the rest of what it reads from the settings and draws from Random.
    TGeneticAlgorithm Breeder(int32_t Size, double Mutation, double Crossover, int32_t Length)
    {
        return {
            Size, Mutation, Crossover, Length, Settings.dMaxPerturbation, Settings.iNumElite, Settings.iNumCopiesElite, Random};
    }

    // Genome i carries weight 0 = i as a tag and the given fitness.
    static void Tag(TGeneticAlgorithm& GA, const std::vector<double>& Fitness)
    {
        // Fitness needs one value for each genome, as its length is not checked here. Weight 0 is
        // overwritten, so a test that needs the random weights must not tag.
        for (int32_t i = 0; i < GA.Population.Count(); ++i) {
            TGenome& Genome = GA.Population.GetGenome(i);
            Genome.Weights.SetValue(0, i);
            Genome.Fitness = Fitness[static_cast<size_t>(i)];
        }
    }

    static std::vector<double> Ascending(int32_t Count)
    {
        // Fitness starts at 1, so it differs from the 0 that new children carry. Tag and fitness
        // stay one apart: of 30 genomes the last has tag 29 and fitness 30.
        std::vector<double> Fitness;
        for (int32_t i = 0; i < Count; ++i)
            Fitness.push_back(i + 1);
        return Fitness;
    }

    // The tags and fitness of the first Count genomes.
    static std::vector<std::pair<double, double>> Leading(const TGeneticAlgorithm& GA, int32_t Count)
    {
        // The pairs keep population order, so comparing them also checks where the step put the
        // elite copies.
        std::vector<std::pair<double, double>> Result;
        for (int32_t i = 0; i < Count; ++i)
            Result.emplace_back(GA.Population.GetGenome(i).Weights.GetValue(0), GA.Population.GetGenome(i).Fitness);
        return Result;
    }
};

}

TEST_F(GeneticAlgorithmTest, ConstructionDrawsARandomPopulation)
{
    int Calls = 0;
    std::unique_ptr<TGeneticAlgorithm> GA;
    Calls = EngineCallsOf(Random, [&] { GA = std::make_unique<TGeneticAlgorithm>(Breeder(4, 0.1, 0.7, 3)); });
    // 4 genomes of 3 weights are 12 weights, and each takes two engine calls. A different count
    // would shift all later draws of a seeded run.
    EXPECT_EQ(Calls, 24);
    ASSERT_EQ(GA->Population.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        const TGenome& Genome = GA->Population.GetGenome(i);
        ASSERT_EQ(Genome.Weights.Count(), 3);
        EXPECT_EQ(Genome.Fitness, 0);
        for (double Weight : Genome.Weights.Values()) {
            EXPECT_GT(Weight, -1);
            EXPECT_LT(Weight, 1);
        }
    }
    EXPECT_EQ(GA->MeanFitness(), 0);
    EXPECT_EQ(GA->BestFitness, 0);
}

TEST_F(GeneticAlgorithmTest, SizesBelowOneAreRejected)
{
    EXPECT_ERROR(Breeder(0, 0.1, 0.7, 3), "The population size must be at least 1, not 0");
    EXPECT_ERROR(Breeder(4, 0.1, 0.7, -2), "The chromosome length must be at least 1, not -2");
}

TEST_F(GeneticAlgorithmTest, StatisticsDescribeThePopulationTheStepReplaces)
{
    Settings.iNumElite = 0;
    TGeneticAlgorithm GA = Breeder(4, 0.1, 0.7, 3);
    // The total is 2 + 0 + 5 + 1 = 8, so the mean is 2. The children start at fitness 0, so these
    // numbers can only come from the genomes that were there before the step.
    Tag(GA, {2, 0, 5, 1});
    GA.NextGeneration();
    EXPECT_EQ(GA.TotalFitness, 8);
    EXPECT_EQ(GA.MeanFitness(), 2);
    EXPECT_EQ(GA.BestFitness, 5);
}

TEST_F(GeneticAlgorithmTest, AllZeroFitnessBreedsCopiesOfGenomeZero)
{
    Settings.iNumElite = 0;
    TGeneticAlgorithm GA = Breeder(6, 0, 1, 3);
    // With a total of 0 each slice is 0, and the running sum reaches that at genome 0 already.
    // Tagging keeps the six genomes distinct, so a copy of another one would show.
    Tag(GA, std::vector<double>(6, 0));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(&GA.SelectRoulette(), &GA.Population.GetGenome(0));
    // This has to be a copy, because the step replaces the genome it is read from.
    const TVector Zero = GA.Population.GetGenome(0).Weights;
    GA.NextGeneration();
    EXPECT_EQ(GA.BestFitness, 0);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(GA.Population.GetGenome(i).Weights, Zero) << "genome " << i;
}

TEST_F(GeneticAlgorithmTest, RouletteFindingNoGenomeReturnsTheLast)
{
    TGeneticAlgorithm GA = Breeder(3, 0.1, 0.7, 1);
    // One NAN makes the total and so the slice NAN. Comparisons with NAN are false, so no running
    // sum reaches the slice and the choice falls back to the last genome, index 2.
    Tag(GA, {1, NAN, 2});
    GA.ComputeStatistics();
    EXPECT_EQ(&GA.SelectRoulette(), &GA.Population.GetGenome(2));
}

// The search over running sums picks the genome that summing fitness genome by genome reaches first,
// also among runs of zeros, where sums round, and where a slice equals a sum.
TEST_F(GeneticAlgorithmTest, RouletteBySearchPicksWhatTheScanPicks)
{
    // In the first row the sums run 0, 0, 3, 3, 3, 3, 4, 4, 4, 6, 6, 6: a slice of 3.5 picks
    // genome 6, and a slice of exactly 0 picks genome 0 despite its zero fitness. In the third row
    // 1e16 + 1 rounds back to 1e16, so the sums are all equal and genome 0 wins each draw.
    const std::vector<std::vector<double>> Fitnesses = {
        {0, 0, 3, 0, 0, 0, 1, 0, 0, 2, 0, 0},
        {0.1, 0.2, 0.3, 0.1, 0.7, 0.05, 1e-17, 3, 0.1, 0.2},
        {1e16, 1, 1, 1, 1, 1, 1, 1},
        {0, 5e-324, 0, 0, 1e-323}, // slices of the smallest doubles land on the sums themselves
        {5},
    };
    for (const std::vector<double>& Fitness : Fitnesses) {
        const auto Size = static_cast<int32_t>(Fitness.size());
        TGeneticAlgorithm GA = Breeder(Size, 0.1, 0.7, 1);
        Tag(GA, Fitness);
        GA.ResetStatistics();
        GA.ComputeStatistics();
        for (int Draw = 0; Draw < 3000; ++Draw) {
            // The copy yields the number SelectRoulette is about to draw without advancing Random
            // itself. This holds as long as a selection begins with one RandomUnit times
            // TotalFitness.
            TRandom Probe = Random;
            const double Slice = Probe.RandomUnit() * GA.TotalFitness;
            // The last genome stands as the answer when no running sum reaches the slice.
            int32_t Expected = Size - 1;
            double Running = 0;
            for (int32_t i = 0; i < Size; ++i) {
                // The sum must be built in this order, one genome after another, since another
                // order of additions can round differently and move a pick.
                Running = Running + Fitness[static_cast<size_t>(i)];
                if (Running >= Slice) {
                    Expected = i;
                    break;
                }
            }
            ASSERT_EQ(&GA.SelectRoulette(), &GA.Population.GetGenome(Expected)) << "draw " << Draw << " of " << Size;
        }
    }
}

TEST_F(GeneticAlgorithmTest, RouletteFavoursFitterGenomes)
{
    TGeneticAlgorithm GA = Breeder(3, 0.1, 0.7, 1);
    // Of a total of 4, genome 0 holds 1/4 and genome 2 holds 3/4. Genome 1 adds nothing to the
    // running sum, so a slice it could reach has already been reached by genome 0.
    Tag(GA, {1, 0, 3});
    GA.ComputeStatistics();
    int Picks[3] = {};
    for (int i = 0; i < 40000; ++i)
        ++Picks[static_cast<int>(GA.SelectRoulette().Weights.GetValue(0))];
    EXPECT_EQ(Picks[1], 0);
    // The standard error of a share over 40000 picks is about 0.0022, so a tolerance of 0.01
    // leaves room for more than four of them.
    EXPECT_NEAR(Picks[0] / 40000.0, 0.25, 0.01);
    EXPECT_NEAR(Picks[2] / 40000.0, 0.75, 0.01);
}

TEST_F(GeneticAlgorithmTest, EliteCopiesTheBestGenomes)
{
    struct TCase {
        int32_t Elite, Copies;
        std::vector<double> Tags; // of the leading genomes, sorted indices of 30 genomes of fitness 1 to 30
    };
    // The best genomes come in ascending order with the copies of one genome side by side: 2 x 2
    // of 30 gives 28, 28, 29, 29. A product that is odd, zero or negative gives no elite at all,
    // and then the whole population is children.
    const TCase Cases[] = {
        {4, 1, {26, 27, 28, 29}},
        {2, 2, {28, 28, 29, 29}},
        {1, 4, {29, 29, 29, 29}},
        {3, 2, {27, 27, 28, 28, 29, 29}},
        {3, 1, {}}, // odd product: no elite
        {0, 5, {}},
        {2, 0, {}},
        {-2, 3, {}},
        {2, -2, {}},
    };
    for (const TCase& Case : Cases) {
        Settings.iNumElite = Case.Elite;
        Settings.iNumCopiesElite = Case.Copies;
        TGeneticAlgorithm GA = Breeder(30, 0, 0.7, 2);
        Tag(GA, Ascending(30));
        GA.NextGeneration();
        ASSERT_EQ(GA.Population.Count(), 30) << Case.Elite << " x " << Case.Copies;
        const auto Elite = static_cast<int32_t>(Case.Tags.size());
        for (int32_t i = 0; i < Elite; ++i) {
            EXPECT_EQ(GA.Population.GetGenome(i).Weights.GetValue(0), Case.Tags[static_cast<size_t>(i)])
                << Case.Elite << " x " << Case.Copies << ", copy " << i;
            // Elite copies keep the fitness they had, which is tag + 1, while children start again
            // at 0. That difference is what tells the two groups apart here.
            EXPECT_EQ(GA.Population.GetGenome(i).Fitness, Case.Tags[static_cast<size_t>(i)] + 1);
        }
        for (int32_t i = Elite; i < 30; ++i)
            EXPECT_EQ(GA.Population.GetGenome(i).Fitness, 0) << Case.Elite << " x " << Case.Copies << ", child " << i;
    }
}

TEST_F(GeneticAlgorithmTest, EliteCopiesStopWhenThePopulationIsFull)
{
    Settings.iNumElite = 4;
    Settings.iNumCopiesElite = 2;
    TGeneticAlgorithm GA = Breeder(5, 0, 0.7, 2);
    Tag(GA, Ascending(5));
    GA.NextGeneration();
    // The best four are tags 1 to 4, taken from the weakest up and twice each. Eight copies do not
    // fit into five places, so copying ends after the first copy of tag 3, and tag 4, the fittest,
    // is not among them.
    EXPECT_EQ(Leading(GA, 5), (std::vector<std::pair<double, double>>{{1, 2}, {1, 2}, {2, 3}, {2, 3}, {3, 4}}));

    // The field is set on the algorithm itself, because Settings were read when it was built. With
    // all five genomes as elite, copying starts from tag 0.
    GA.NumElite = 5;
    Tag(GA, Ascending(5));
    GA.NextGeneration();
    EXPECT_EQ(Leading(GA, 5), (std::vector<std::pair<double, double>>{{0, 1}, {0, 1}, {1, 2}, {1, 2}, {2, 3}}));
}

TEST_F(GeneticAlgorithmTest, EliteLargerThanThePopulationRaisesAndKeepsTheSortedGenomes)
{
    Settings.iNumElite = 8;
    Settings.iNumCopiesElite = 1;
    TGeneticAlgorithm GA = Breeder(6, 0, 0.7, 2);
    // The fitness runs downwards so that sorting has to reverse the genomes, which makes the sort
    // visible afterwards.
    Tag(GA, {6, 5, 4, 3, 2, 1});
    // The elite begins at sorted index size - elite, here 6 - 8 = -2, and reading that index
    // raises.
    EXPECT_ERROR(GA.NextGeneration(), "List index out of bounds (-2)");
    // Statistics and sorting come before the elite is copied, so both remain in place after the
    // error and the old population is still whole.
    EXPECT_EQ(Leading(GA, 6), (std::vector<std::pair<double, double>>{{5, 1}, {4, 2}, {3, 3}, {2, 4}, {1, 5}, {0, 6}}));
    EXPECT_EQ(GA.BestFitness, 6);
}

TEST_F(GeneticAlgorithmTest, TheNewPopulationHasExactlyPopulationSizeGenomes)
{
    // Crossover makes children in pairs, so an odd number of open places, such as 7 - 4 = 3 or a
    // population of 1, cannot be filled by whole pairs. The first entry is spelled std::pair to
    // fix the type of the others.
    for (auto [Size, Elite] : {std::pair{5, 0}, {5, 2}, {7, 4}, {1, 0}, {2, 0}, {30, 4}}) {
        Settings.iNumElite = Elite;
        Settings.iNumCopiesElite = 1;
        TGeneticAlgorithm GA = Breeder(Size, 0.1, 0.7, 3);
        // Later steps start from a population that a step has made, so a count that drifts by one
        // would show here.
        for (int Step = 0; Step < 3; ++Step) {
            Tag(GA, Ascending(Size));
            GA.NextGeneration();
            EXPECT_EQ(GA.Population.Count(), Size) << Size << " with " << Elite << " elite";
        }
    }
}

TEST_F(GeneticAlgorithmTest, CrossoverOfTwoWeightsSwapsTheParents)
{
    TGeneticAlgorithm GA = Breeder(2, 0, 1, 2);
    const TVector First = VectorOf({1, 2});
    const TVector Second = VectorOf({3, 4});
    for (int i = 0; i < 50; ++i) {
        TVector FirstChild, SecondChild;
        // One draw decides whether to cross and one places the cut. With two weights the only cut
        // is 0, so the children are the parents exchanged.
        EXPECT_EQ(EngineCallsOf(Random, [&] { GA.Crossover(First, Second, FirstChild, SecondChild); }), 2);
        EXPECT_EQ(FirstChild, Second);
        EXPECT_EQ(SecondChild, First);
    }
}

TEST_F(GeneticAlgorithmTest, CrossoverJoinsHeadAndTailAtOneCut)
{
    TGeneticAlgorithm GA = Breeder(2, 0, 1, 5);
    const TVector First = VectorOf({1, 2, 3, 4, 5});
    // Opposite signs make each weight tell which parent it came from.
    const TVector Second = VectorOf({-1, -2, -3, -4, -5});
    std::set<int> Cuts;
    for (int i = 0; i < 200; ++i) {
        TVector FirstChild, SecondChild;
        GA.Crossover(First, Second, FirstChild, SecondChild);
        int Cut = 0;
        // The cut is read back as the number of leading weights the first child shares with the
        // first parent. A cut of 3 gives 1, 2, 3, -4, -5.
        while (Cut < 5 && FirstChild.GetValue(Cut) == First.GetValue(Cut))
            ++Cut;
        Cuts.insert(Cut);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(FirstChild.GetValue(k), (k < Cut ? First : Second).GetValue(k));
            EXPECT_EQ(SecondChild.GetValue(k), (k < Cut ? Second : First).GetValue(k));
        }
    }
    // 200 crossings over four possible cuts make it practically impossible to miss one. A 5 in the
    // set would mean a crossing that did not happen.
    EXPECT_EQ(Cuts, (std::set<int>{0, 1, 2, 3})) << "the cut never reaches the last weight";
}

TEST_F(GeneticAlgorithmTest, CrossoverWithoutCrossingCopiesWithOneDraw)
{
    const TVector First = VectorOf({1, 2, 3});
    const TVector Second = VectorOf({4, 5, 6});
    // A rate of -1 makes the decision fail whatever is drawn, and then no second draw is made for
    // a cut.
    TGeneticAlgorithm Never = Breeder(2, 0, -1, 3);
    TVector FirstChild, SecondChild;
    EXPECT_EQ(EngineCallsOf(Random, [&] { Never.Crossover(First, Second, FirstChild, SecondChild); }), 1);
    EXPECT_EQ(FirstChild, First);
    EXPECT_EQ(SecondChild, Second);

    TGeneticAlgorithm Always = Breeder(2, 0, 1, 3);
    TVector SameFirst, SameSecond;
    // With the same vector as both parents there is nothing to exchange, so even a rate of 1 costs
    // just the one draw.
    EXPECT_EQ(EngineCallsOf(Random, [&] { Always.Crossover(First, First, SameFirst, SameSecond); }), 1);
    EXPECT_EQ(SameFirst, First);
    EXPECT_EQ(SameSecond, First);
}

TEST_F(GeneticAlgorithmTest, MutationRateAndPerturbationBoundTheChange)
{
    const TVector Original = VectorOf({0.5, -0.5, 0.25, 2});
    Settings.dMaxPerturbation = 0.3;

    TGeneticAlgorithm Always = Breeder(2, 1, 0.7, 4);
    TVector Mutated = Original;
    // Each of the 4 weights takes one draw to decide and two for the size of its change, 12 in
    // all.
    EXPECT_EQ(EngineCallsOf(Random, [&] { Always.Mutate(Mutated); }), 12);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NE(Mutated.GetValue(i), Original.GetValue(i));
        EXPECT_LT(std::abs(Mutated.GetValue(i) - Original.GetValue(i)), 0.3);
    }

    TGeneticAlgorithm Never = Breeder(2, 0, 0.7, 4);
    Mutated = Original;
    // Weights left alone still cost their deciding draw, 4 in all.
    EXPECT_EQ(EngineCallsOf(Random, [&] { Never.Mutate(Mutated); }), 4);
    EXPECT_EQ(Mutated, Original);

    // A bound of 0 adds nothing, but the draws are still made, so the position in the random
    // sequence does not depend on the bound.
    Always.MaxPerturbation = 0;
    Mutated = Original;
    EXPECT_EQ(EngineCallsOf(Random, [&] { Always.Mutate(Mutated); }), 12);
    EXPECT_EQ(Mutated, Original);
}

TEST_F(GeneticAlgorithmTest, ASeededStepRepeats)
{
    auto Run = [this] {
        // Reseeding inside the lambda gives both runs the same start, for the first population as
        // well as for the step.
        Random = TRandom(77);
        TGeneticAlgorithm GA = Breeder(10, 0.2, 0.7, 8);
        std::vector<double> Fitness;
        // The values 0, 1, 2 repeat, so many genomes tie. The step must order equals the same way
        // each time to repeat.
        for (int i = 0; i < 10; ++i)
            Fitness.push_back(i % 3);
        for (int32_t i = 0; i < 10; ++i)
            GA.Population.GetGenome(i).Fitness = Fitness[static_cast<size_t>(i)];
        GA.NextGeneration();
        std::vector<TVector> Weights;
        for (int32_t i = 0; i < 10; ++i)
            Weights.push_back(GA.Population.GetGenome(i).Weights);
        return Weights;
    };
    EXPECT_EQ(Run(), Run());
}
