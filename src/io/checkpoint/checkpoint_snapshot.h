#pragma once

#include <cstdint>
#include <random>

#include "core/foundation/params.h"
#include "core/simulation/controller.h"

// The values of a checkpoint, copied out of a world so that another thread can format them while
// the world runs on.
struct TCheckpointSnapshot {
    uint64_t Seed = 0;
    TParams Settings;
    std::mt19937_64 Engine;
    TControllerState State;
};

// How much of the histories a snapshot copies: all of them, or none, for a writer that keeps its own
// copy and is handed only what the generations since add.
enum class THistory { Whole, Left };

TControllerState StateOf(const TController& Controller, THistory History);
TCheckpointSnapshot SnapshotOf(const minebots::detail::World& World, THistory History);
