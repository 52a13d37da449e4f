#pragma once

#include <functional>
#include <ostream>

#include "simulation/controller.h"

// What a headless run reports, generation by generation.
struct TRunReport {
    std::ostream& Statistics;       // generation,best_fitness,average_fitness
    std::ostream* Agents = nullptr; // generation,sweeper,x,y,rotation,fitness; none when null
    std::function<void(int32_t Generation, double BestSoFar)> Progress = {};
};

// Runs Generations whole generations and writes their CSV rows.
void RunGenerations(TController& Controller, int32_t Generations, const TRunReport& Report);
