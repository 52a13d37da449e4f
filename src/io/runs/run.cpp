/*
 * Runs a controller generation by generation and turns its results into CSV rows. RunWithReport
 * steps the frames, takes the sweepers' rows at the generation's end, lets one more Update breed,
 * then reads the newest entries of the histories for the statistics row. StatisticsText builds its
 * rows from the histories alone; both number generations from 1.
 */
#include "io/runs/run.h"

#include <algorithm>
#include <string>

#include "core/foundation/number_text.h"

namespace {

void AppendNumber(std::string& Row, double Value)
{
    Row += TNumberText(Value).Text();
}

void AppendNumber(std::string& Row, int32_t Value)
{
    Row += std::to_string(Value);
}

// The fold appends separator and value in argument order. The separator is empty only before the
// first value, so the integers 1, 2, 3 give "1,2,3" and a line end.
template <typename... TValues> void AppendRow(std::string& Rows, TValues... Values)
{
    const char* Separator = "";
    ((Rows += Separator, AppendNumber(Rows, Values), Separator = ","), ...);
    Rows += '\n';
}

// Every sweeper's row of one generation, in one write.
void WriteAgents(TRowSink& Agents, const TController& Controller, int32_t Generation)
{
    std::string Rows;
    for (int32_t i = 0; i < Controller.GetSweeperCount(); ++i) {
        const TMinesweeper& Sweeper = Controller.GetSweepers()[static_cast<size_t>(i)];
        AppendAgentRow(Rows, Generation, i, Sweeper.Position.X, Sweeper.Position.Y, Sweeper.Rotation, Sweeper.Fitness);
    }
    Agents.Write(Rows);
}

}

// With From 5 and 8 entries the rows are numbered 6, 7 and 8; a From at or past the end gives
// none. Average must be at least as long as Best.
std::string HistoryRows(std::span<const double> Best, std::span<const double> Average, int32_t From)
{
    std::string Rows;
    for (auto k = static_cast<size_t>(From); k < Best.size(); ++k)
        AppendRow(Rows, static_cast<int32_t>(k + 1), Best[k], Average[k]);
    return Rows;
}

void AppendAgentRow(std::string& Rows, int32_t Generation, int32_t Sweeper, double X, double Y, double Rotation, double Fitness)
{
    AppendRow(Rows, Generation, Sweeper, X, Y, Rotation, Fitness);
}

std::string StatisticsText(const TController& Controller)
{
    return std::string(StatisticsFileHeader)
        + HistoryRows(Controller.GetBestHistory().Values(), Controller.GetAverageHistory().Values());
}

int32_t RunWithReport(TController& Controller, int32_t Generations, const TRunReport& Report)
{
    if (Report.Headers) {
        Report.Statistics.Write(StatisticsFileHeader);
        if (Report.Agents)
            Report.Agents->Write(AgentsFileHeader);
    }
    // Of the whole run, also the generations before a resume.
    double BestSoFar = 0;
    for (const double Best : Controller.GetBestHistory().Values())
        BestSoFar = std::max(BestSoFar, Best);
    for (int32_t Run = 0; Run < Generations; ++Run) {
        const int32_t Generation = Controller.GetGenerations() + 1;
        while (!Controller.AtGenerationEnd()) {
            // Asked before each frame, but not once the generation has reached its end: from there
            // its breeding and rows are completed. Nothing of the unfinished generation has been
            // written yet, so Run counts whole generations only.
            if (Report.StopRequested && Report.StopRequested())
                return Run;
            Controller.Update();
            if (Report.AfterFrame)
                Report.AfterFrame();
        }
        // The sweepers as the generation leaves them, before breeding resets them.
        if (Report.Agents)
            WriteAgents(*Report.Agents, Controller, Generation);
        Controller.Update();
        if (Report.AfterFrame)
            Report.AfterFrame();

        const double Best = Controller.GetBestHistory().Values().back();
        const double Average = Controller.GetAverageHistory().Values().back();
        std::string Row;
        AppendRow(Row, Generation, Best, Average);
        Report.Statistics.Write(Row);
        BestSoFar = std::max(BestSoFar, Best);
        if (Report.Progress)
            Report.Progress(Generation, BestSoFar);
        // Called last, when the generation's rows have been handed to the sinks.
        if (Report.AfterBreeding)
            Report.AfterBreeding(Generation);
    }
    return Generations;
}
