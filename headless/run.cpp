/*
 * Plays the generations one after another and writes CSV rows for each. The controller is updated
 * up to the generation's end, the sweepers are written if wanted, and one more update closes the
 * generation and adds to the histories that the statistics row is read from. With 0 generations
 * only the headings are written.
 */
#include "headless/run.h"

#include <algorithm>

#include "foundation/number_text.h"

namespace {

void WriteAgents(std::ostream& Agents, const TController& Controller, int32_t Generation)
{
    for (int32_t i = 0; i < Controller.SweeperCount; ++i) {
        const TMinesweeper& Sweeper = Controller.Sweepers[static_cast<size_t>(i)];
        Agents << Generation << ',' << i << ',' << TNumberText(Sweeper.Position.X) << ',' << TNumberText(Sweeper.Position.Y)
               << ',' << TNumberText(Sweeper.Rotation) << ',' << TNumberText(Sweeper.Fitness) << '\n';
    }
}

}

void RunGenerations(TController& Controller, int32_t Generations, const TRunReport& Report)
{
    Report.Statistics << "generation,best_fitness,average_fitness\n";
    if (Report.Agents)
        *Report.Agents << "generation,sweeper,x,y,rotation,fitness\n";
    double BestSoFar = 0;
    for (int32_t Generation = 1; Generation <= Generations; ++Generation) {
        // Stops before the update that breeds, while positions and fitness are still those of this
        // generation.
        while (!Controller.AtGenerationEnd())
            Controller.Update();
        // The sweepers as the generation leaves them, before breeding resets them.
        if (Report.Agents)
            WriteAgents(*Report.Agents, Controller, Generation);
        Controller.Update();

        // The newest entry belongs to this generation only after the update above.
        const double Best = Controller.BestHistory.Values().back();
        const double Average = Controller.AverageHistory.Values().back();
        Report.Statistics << Generation << ',' << TNumberText(Best) << ',' << TNumberText(Average) << '\n';
        // Starts at 0, so the reported best is never negative.
        BestSoFar = std::max(BestSoFar, Best);
        if (Report.Progress)
            Report.Progress(Generation, BestSoFar);
    }
}
