/*
 * Scans a world's views once per question and answers with a sweeper's index or rank.
 */
#include "inspector/world_selection.h"

int32_t LeaderOf(const minebots::World& World)
{
    const minebots::StridedView Fitness = World.Fitness();
    size_t Best = 0;
    // The strict comparison keeps the earlier sweeper among equals.
    for (size_t i = 1; i < Fitness.Count; ++i)
        if (Fitness[Best] < Fitness[i])
            Best = i;
    return static_cast<int32_t>(Best);
}

int32_t NearestSweeper(const minebots::World& World, double X, double Y)
{
    const minebots::StridedView PositionsX = World.PositionsX();
    const minebots::StridedView PositionsY = World.PositionsY();
    // Squared distances order sweepers as true distances do, so no square root is needed.
    const auto Distance = [&](size_t Sweeper) {
        const double DX = PositionsX[Sweeper] - X;
        const double DY = PositionsY[Sweeper] - Y;
        return DX * DX + DY * DY;
    };
    size_t Nearest = 0;
    for (size_t i = 1; i < PositionsX.Count; ++i)
        if (Distance(i) < Distance(Nearest))
            Nearest = i;
    return static_cast<int32_t>(Nearest);
}

int32_t FitnessRank(const minebots::World& World, int32_t Sweeper)
{
    const minebots::StridedView Fitness = World.Fitness();
    const double Own = Fitness[static_cast<size_t>(Sweeper)];
    int32_t Rank = 1;
    // The comparison adds 1 for each better sweeper: with fitnesses 5, 9, 9 and 2, the 5 ranks 3
    // and both 9s rank 1.
    for (const double Other : Fitness)
        Rank += Other > Own;
    return Rank;
}
