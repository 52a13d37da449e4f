/*
 * Writes the CSV rows of agents and statistics for a world, either while running it on or
 * afterwards from its histories. Both ways go through the same row writers, so their text agrees.
 */
#include "web/run_files.h"

#include "core/foundation/number_text.h"

namespace {

template <typename... TValues> void AppendRow(std::string& Rows, TValues... Values)
{
    // Empty before the first value and a comma after it: 3 and 1.5 give "3,1.5".
    const char* Separator = "";
    ((Rows.append(Separator).append(TNumberText(Values).Text()), Separator = ","), ...);
    Rows += '\n';
}

void AppendStatistics(std::string& Rows, const minebots::World& World, int32_t Generation)
{
    // Generation 1 is entry 0, so Generation must be at least 1 and completed.
    const auto Entry = static_cast<size_t>(Generation - 1);
    AppendRow(Rows, Generation, World.BestHistory()[Entry], World.AverageHistory()[Entry]);
}

}

void AppendAgentRows(std::string& Rows, const minebots::World& World)
{
    // Generation() counts completed generations; the running one is the next.
    const int32_t Generation = World.Generation() + 1;
    const minebots::StridedView X = World.PositionsX(), Y = World.PositionsY();
    const minebots::StridedView Rotation = World.Headings(), Fitness = World.Fitness();
    for (size_t i = 0; i < World.SweeperCount(); ++i)
        AppendRow(Rows, Generation, static_cast<int32_t>(i), X[i], Y[i], Rotation[i], Fitness[i]);
}

TRunFiles RunFiles(minebots::World& World, int32_t Generations)
{
    TRunFiles Files;
    const auto Ticks = static_cast<int32_t>(World.GetSettings().Get("iNumTicks"));
    for (int32_t Run = 0; Run < Generations; ++Run) {
        // Skipped when the world already stands at the generation's end, or iNumTicks is 0.
        if (World.Frame() < Ticks)
            World.Step(Ticks - World.Frame());
        AppendAgentRows(Files.Agents, World);
        // This frame breeds and completes the generation, whose statistics can only then be read.
        World.Step();
        AppendStatistics(Files.Csv, World, World.Generation());
    }
    return Files;
}

std::string StatisticsCsv(const minebots::World& World, int32_t From)
{
    std::string Rows = TRunFiles().Csv;
    for (int32_t Generation = From + 1; Generation <= World.Generation(); ++Generation)
        AppendStatistics(Rows, World, Generation);
    return Rows;
}
