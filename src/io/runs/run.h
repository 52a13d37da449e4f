#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/simulation/controller.h"
#include "io/files/row_file.h"

// What a headless run reports, generation by generation.
struct TRunReport {
    TRowSink& Statistics;       // generation,best_fitness,average_fitness
    TRowSink* Agents = nullptr; // generation,sweeper,x,y,rotation,fitness; none when null
    std::function<void(int32_t Generation, double BestSoFar)> Progress = {};
    std::function<void(int32_t Generation)> AfterBreeding = {};
    std::function<bool()> StopRequested = {}; // asked between frames; none: the run goes to its end
    std::function<void()> AfterFrame = {};    // after every frame, the generation's end with its breeding too
    bool Headers = true;                      // false when the rows go on after those of a file
};

// The first line of each file of a run.
inline constexpr std::string_view StatisticsFileHeader = "generation,best_fitness,average_fitness\n";
inline constexpr std::string_view AgentsFileHeader = "generation,sweeper,x,y,rotation,fitness\n";

// The statistics rows of the generations after the first From, from the histories' entries (entry
// k belongs to generation k + 1).
std::string HistoryRows(std::span<const double> Best, std::span<const double> Average, int32_t From = 0);
// One sweeper's row of the agents file.
void AppendAgentRow(std::string& Rows, int32_t Generation, int32_t Sweeper, double X, double Y, double Rotation, double Fitness);

// The header and the row of every generation the controller has completed, as RunWithReport writes them.
std::string StatisticsText(const TController& Controller);

// Runs Generations further whole generations and writes their CSV rows, numbered on from the generations
// the controller has already run. A stop request ends the run between two
// frames, dropping the unfinished generation from the files, so both files end with the same whole
// generation. Returns the number of generations completed.
int32_t RunWithReport(TController& Controller, int32_t Generations, const TRunReport& Report);
