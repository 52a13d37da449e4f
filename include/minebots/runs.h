#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "minebots/world.h"

namespace minebots {

// The first line of the statistics file, which World::Run writes first.
extern const std::string_view StatisticsHeader;
// The first line of the agents file.
extern const std::string_view AgentsHeader;

// The statistics rows (generation,best_fitness,average_fitness) of the generations Shown completed
// after its first From, as World::Run writes them: of a world resumed at generation From, the rows
// its run adds to the file.
std::string StatisticsRows(const World& Shown, int32_t From = 0);
// The agents rows (generation,sweeper,x,y,rotation,fitness) of every sweeper as Shown stands,
// numbered as its running generation: at the generation's end (World::AtGenerationEnd), before
// the step that breeds, the rows that World::Run writes of it.
std::string AgentRows(const World& Shown);

}
