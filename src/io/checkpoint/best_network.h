#pragma once

#include <nlohmann/json.hpp>

#include "core/simulation/world.h"

inline constexpr const char* BestNetworkFormat = "minebots-network";
inline constexpr int64_t BestNetworkVersion = 1;

// The network of the sweeper that earned the most in the generation now
// ending, the first by index among equals: its shape and weights in flat
// order, its fitness and generation, and the settings it needs to run. Taken
// while the controller stands at the generation's end, before breeding.
nlohmann::ordered_json BestNetworkOf(const TWorld& World);

// The genome of the highest fitness, the first by number among equals.
int32_t FittestGenome(const TPopulation& Population);

// The best network a world holds now, and the generation whose fitness it earned.
struct TChampion {
    TVector Weights;
    int32_t Generation;
    double Fitness;
    int32_t Sweeper; // the sweeper or genome that holds it
};

// At a generation's end, the network of BestNetworkOf; otherwise the fittest genome of a world that has
// completed a generation, as a checkpoint's best network.
TChampion ChampionOf(const TWorld& World);

// The champion of World as a best-network file holds it.
nlohmann::ordered_json ChampionJson(const TWorld& World);
