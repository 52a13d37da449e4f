#pragma once

#include <cstdint>
#include <string>

#include "minebots/world.h"

// The files that `minebots-headless --csv --agents` writes.
struct TRunFiles {
    std::string Csv = "generation,best_fitness,average_fitness\n";
    std::string Agents = "generation,sweeper,x,y,rotation,fitness\n";
};

// Appends the row of every sweeper of World at the end of its running generation, as RunFiles does.
void AppendAgentRows(std::string& Rows, const minebots::World& World);
// Runs World on by Generations generations, writing their rows as the headless runner does: every
// sweeper at each generation end before breeding, then the generation's statistics.
TRunFiles RunFiles(minebots::World& World, int32_t Generations);
// The statistics of the generations completed after the first From, as RunFiles wrote them.
std::string StatisticsCsv(const minebots::World& World, int32_t From);
