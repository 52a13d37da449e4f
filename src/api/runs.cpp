/*
 * Formats a world's histories and the present state of its sweepers as text rows, for the caller
 * to write below the matching header.
 */
#include "minebots/runs.h"

#include "io/runs/run.h"

namespace minebots {

const std::string_view StatisticsHeader = StatisticsFileHeader;
const std::string_view AgentsHeader = AgentsFileHeader;

std::string StatisticsRows(const World& Shown, int32_t From)
{
    return HistoryRows(Shown.BestHistory(), Shown.AverageHistory(), From);
}

std::string AgentRows(const World& Shown)
{
    // The world counts from 0 and the rows from 1, so sweepers in their first generation are
    // listed under 1.
    const int32_t Generation = Shown.Generation() + 1;
    const StridedView X = Shown.PositionsX(), Y = Shown.PositionsY();
    const StridedView Rotation = Shown.Headings(), Fitness = Shown.Fitness();
    std::string Rows;
    for (size_t i = 0; i < Shown.SweeperCount(); ++i)
        AppendAgentRow(Rows, Generation, static_cast<int32_t>(i), X[i], Y[i], Rotation[i], Fitness[i]);
    return Rows;
}

}
