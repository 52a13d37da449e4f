#include "inspector/selection.h"

namespace {

// Sweeper i's fitness.
auto FitnessOf(const TController& Controller)
{
    return [&Controller](size_t i) { return Controller.GetSweepers()[i].Fitness; };
}

}

int32_t LeaderOf(const TController& Controller)
{
    return LeaderOf(Controller.GetSweepers().size(), FitnessOf(Controller));
}

int32_t NearestSweeper(const TController& Controller, double X, double Y)
{
    const auto XOf = [&Controller](size_t i) { return Controller.GetSweepers()[i].Position.X; };
    const auto YOf = [&Controller](size_t i) { return Controller.GetSweepers()[i].Position.Y; };
    return NearestSweeper(Controller.GetSweepers().size(), XOf, YOf, X, Y);
}

int32_t FitnessRank(const TController& Controller, int32_t Sweeper)
{
    return FitnessRank(Controller.GetSweepers().size(), FitnessOf(Controller), Sweeper);
}
