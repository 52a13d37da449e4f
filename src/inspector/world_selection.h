#pragma once

#include <cstdint>

#include "minebots/world.h"

// Which sweeper the window's inspector shows, chosen in a world of the interface.
// The sweeper with the highest fitness in the running generation; the first by index among equals.
int32_t LeaderOf(const minebots::World& World);
// The sweeper nearest to a point of the field, by straight distance, as the field draws them.
int32_t NearestSweeper(const minebots::World& World, double X, double Y);
// 1 for the best fitness of the running generation, and so on; equals share the better rank.
int32_t FitnessRank(const minebots::World& World, int32_t Sweeper);
