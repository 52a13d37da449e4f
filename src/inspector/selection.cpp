/*
 * Answers which sweeper leads, which is nearest to a point and how one ranks, by scanning the
 * controller's sweepers afresh at each call.
 */
#include "inspector/selection.h"

#include <algorithm>

int32_t LeaderOf(const TController& Controller)
{
    // The strict comparison keeps the first among equals. Without sweepers the result is index 0,
    // which then names no sweeper.
    const auto Best = std::ranges::max_element(
        Controller.Sweepers, [](const TMinesweeper& A, const TMinesweeper& B) { return A.Fitness < B.Fitness; });
    return static_cast<int32_t>(Best - Controller.Sweepers.begin());
}

int32_t NearestSweeper(const TController& Controller, double X, double Y)
{
    const auto Distance = [X, Y](const TMinesweeper& Sweeper) {
        const double DX = Sweeper.Position.X - X;
        const double DY = Sweeper.Position.Y - Y;
        // The squared distance orders sweepers as the distance does, without a square root.
        return DX * DX + DY * DY;
    };
    const auto Nearest = std::ranges::min_element(Controller.Sweepers, {}, Distance);
    return static_cast<int32_t>(Nearest - Controller.Sweepers.begin());
}

int32_t FitnessRank(const TController& Controller, int32_t Sweeper)
{
    // at() throws for an index out of range, a negative one included.
    const double Fitness = Controller.Sweepers.at(static_cast<size_t>(Sweeper)).Fitness;
    // Counting only strictly better ones gives fitnesses 9, 7, 7, 3 the ranks 1, 2, 2, 4.
    return 1 + static_cast<int32_t>(std::ranges::count_if(Controller.Sweepers, [Fitness](const TMinesweeper& Other) {
        return Other.Fitness > Fitness;
    }));
}
