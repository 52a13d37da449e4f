#pragma once

#include <cstdint>

#include "core/minefield/mine_grid.h"

// The most sweepers that one block of lanes holds.
inline constexpr int MaxLanes = 8;
// The most blocks that one call of Step takes: each stage runs over all of them, so that the
// blocks' long chains of dependent operations overlap.
inline constexpr int MaxBlocks = 8;

// What every lane of a call shares. The kernels keep to plain data: their sources are
// compiled for other CPUs than the rest, and must not emit code that the rest may link to.
struct TKernelSettings {
    const int32_t* LayerNeurons; // per layer, the hidden layers first
    const int32_t* LayerInputs;  // inputs of each neuron of a layer
    int32_t LayerCount;
    int32_t WidestLayer;
    double Bias;
    double Response;
    double MaxTurnRate;
    double FieldWidth;
    double FieldHeight;
    // The mines, Y then X of each, and the least square from one that does not touch it.
    const double* Mines;
    int32_t MineCount;
    double LeastSquareOut;
    // Two layers of the widest layer's outputs for MaxLanes lanes, for each of MaxBlocks
    // blocks, aligned to 64 bytes.
    double* Scratch;
};

// Up to MaxLanes sweepers, one per lane; the lanes at Count and above hold stand-ins whose results are dropped.
struct TLanes {
    int32_t Count;
    // The lanes' weights side by side: weight k of every lane, then weight k + 1, in flat order.
    const double* Weights;
    double PositionX[MaxLanes];
    double PositionY[MaxLanes];
    double LookAtX[MaxLanes];
    double LookAtY[MaxLanes];
    double Rotation[MaxLanes];
    // The closest mine: its index (unchanged when no mine is closer than 99999), its distance,
    // and the vector from it to the sweeper.
    int32_t ClosestMine[MaxLanes];
    double Distance[MaxLanes];
    double ToSweeperX[MaxLanes];
    double ToSweeperY[MaxLanes];
    // What a step makes of the sweeper.
    double LeftTrack[MaxLanes];
    double RightTrack[MaxLanes];
    double Speed[MaxLanes];
    double NewRotation[MaxLanes];
    double NewLookAtX[MaxLanes];
    double NewLookAtY[MaxLanes];
    double NewPositionX[MaxLanes];
    double NewPositionY[MaxLanes];
    // The sweeper touches its closest mine at its new place.
    bool Touches[MaxLanes];
    // The lane met a case the one-sweeper path reports (no direction to the mine, a net input
    // that is not a number, a response of 0, no closest mine to touch); its results are not to be used.
    bool Fault[MaxLanes];
};

struct TFrameKernel {
    const char* Name;
    int32_t Lanes;
    // The closest of Count mines to each lane's position, the first of equal distances.
    // Mines is a TSVector2D array: Y, then X, of each mine.
    void (*FindClosestMines)(const double* Mines, int32_t Count, TLanes& Lanes);
    // The same from the grid of those mines, for the lanes below Count: the lanes hold mines, not sweepers.
    void (*FindClosestMinesInGrid)(const TMineGrid& Grid, const double* Mines, TLanes& Lanes);
    // Normalises the vector to the mine (of length Distance), runs the networks, turns, moves,
    // wraps and tells whether the sweeper touches its closest mine, for Count blocks.
    void (*Step)(const TKernelSettings& Settings, TLanes* Blocks, int32_t Count);
    // The kernel's exp, sin and cos of Count values, a multiple of Lanes, for the tests that
    // check them against the one-value functions.
    void (*Math)(const double* X, int32_t Count, double* Exp, double* Sin, double* Cos);
};
