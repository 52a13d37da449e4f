/*
 * Finds a world's leader, nearest sweeper and fitness rank by passing its views, as functions of
 * an index, to the header's templates, which hold the loops and tie rules.
 */
#include "inspector/selection.h"

namespace {

// Value i of a view, as the selection's rules read every sweeper's values.
auto Of(const minebots::StridedView& View)
{
    // Captured by value, so the returned function does not depend on the caller's reference.
    return [View](size_t i) { return View[i]; };
}

}

int32_t LeaderOf(const minebots::World& World)
{
    const minebots::StridedView Fitness = World.Fitness();
    return LeaderOf(Fitness.Count, Of(Fitness));
}

int32_t NearestSweeper(const minebots::World& World, double X, double Y)
{
    const minebots::StridedView PositionsX = World.PositionsX();
    return NearestSweeper(PositionsX.Count, Of(PositionsX), Of(World.PositionsY()), X, Y);
}

int32_t FitnessRank(const minebots::World& World, int32_t Sweeper)
{
    const minebots::StridedView Fitness = World.Fitness();
    return FitnessRank(Fitness.Count, Of(Fitness), Sweeper);
}
