#include "inspector/selection.h"

namespace {

// Sweeper i's fitness.
auto FitnessOf(const TController& Controller)
{
    return [&Controller](size_t i) { return Controller.Sweepers[i].Fitness; };
}

}

int32_t LeaderOf(const TController& Controller)
{
    return LeaderOf(Controller.Sweepers.size(), FitnessOf(Controller));
}

int32_t NearestSweeper(const TController& Controller, double X, double Y)
{
    const auto XOf = [&Controller](size_t i) { return Controller.Sweepers[i].Position.X; };
    const auto YOf = [&Controller](size_t i) { return Controller.Sweepers[i].Position.Y; };
    return NearestSweeper(Controller.Sweepers.size(), XOf, YOf, X, Y);
}

int32_t FitnessRank(const TController& Controller, int32_t Sweeper)
{
    return FitnessRank(Controller.Sweepers.size(), FitnessOf(Controller), Sweeper);
}
