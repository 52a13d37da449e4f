#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "core/foundation/params.h"
#include "core/geometry/vector2d.h"
#include "core/simulation/world.h"

struct TSweeperSnapshot {
    TSVector2D Position;
    double Rotation = 0;
    TSVector2D LookAt;
    double LeftTrack = 0;
    double RightTrack = 0;
    double Speed = 0;
    double Fitness = 0;
    int32_t ClosestMine = 0;
};

struct TGenomeSnapshot {
    double Fitness = 0;
    std::vector<double> Weights;
};

// The values of a checkpoint, copied out of a world so that another thread can format them while
// the world runs on.
struct TCheckpointSnapshot {
    uint64_t Seed = 0;
    TParams Settings;
    std::mt19937_64 Engine;
    int32_t Ticks = 0;
    int32_t Generations = 0;
    std::vector<double> BestHistory;
    std::vector<double> AverageHistory;
    double LastBestFitness = 0;
    double LastTotalFitness = 0;
    std::vector<TGenomeSnapshot> Genomes;
    std::optional<TGenerationBest> Best;
    bool Evaluated = false;
    std::vector<TSweeperSnapshot> Sweepers;
    std::vector<TSVector2D> Mines;
    bool SameFields = false;
    int64_t MineMoves = 0; // of the running generation, with same fields
};

// How much of the histories a snapshot copies: all of them, or none, for a writer that keeps its own
// copy and is handed only what the generations since add.
enum class THistory { Whole, Left };

TCheckpointSnapshot SnapshotOf(const TWorld& World, THistory History);
