#include "headless/run.h"

#include <algorithm>
#include <charconv>

namespace {

// Shortest text that reads back as the same double.
class TNumber {
public:
    explicit TNumber(double Value) : FEnd(std::to_chars(FText, FText + sizeof(FText), Value).ptr) {}
    friend std::ostream& operator<<(std::ostream& Stream, const TNumber& Number)
    {
        return Stream.write(Number.FText, Number.FEnd - Number.FText);
    }

private:
    char FText[32];
    char* FEnd;
};

void WriteAgents(std::ostream& Agents, const TController& Controller, int32_t Generation)
{
    for (int32_t i = 0; i < Controller.SweeperCount; ++i) {
        const TMinesweeper& Sweeper = Controller.Sweepers[static_cast<size_t>(i)];
        Agents << Generation << ',' << i << ',' << TNumber(Sweeper.Position.X) << ',' << TNumber(Sweeper.Position.Y) << ','
               << TNumber(Sweeper.Rotation) << ',' << TNumber(Sweeper.Fitness) << '\n';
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
        while (!Controller.AtGenerationEnd())
            Controller.Update();
        // The sweepers as the generation leaves them, before breeding resets them.
        if (Report.Agents)
            WriteAgents(*Report.Agents, Controller, Generation);
        Controller.Update();

        const double Best = Controller.BestHistory.Values().back();
        const double Average = Controller.AverageHistory.Values().back();
        Report.Statistics << Generation << ',' << TNumber(Best) << ',' << TNumber(Average) << '\n';
        BestSoFar = std::max(BestSoFar, Best);
        if (Report.Progress)
            Report.Progress(Generation, BestSoFar);
    }
}
