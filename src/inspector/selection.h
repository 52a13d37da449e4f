#pragma once

#include <cstdint>

#include "core/simulation/controller.h"

// The sweeper with the highest fitness in the running generation; the first by index among equals.
int32_t LeaderOf(const TController& Controller);
// The sweeper nearest to a point of the field, by straight distance, as the field draws them.
int32_t NearestSweeper(const TController& Controller, double X, double Y);
// 1 for the best fitness of the running generation, and so on; equals share the better rank.
int32_t FitnessRank(const TController& Controller, int32_t Sweeper);
