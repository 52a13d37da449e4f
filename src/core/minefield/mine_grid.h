#pragma once

// Plain data only: the kernels, compiled for other CPUs, read these.
#include <cstdint>

struct TClosestMine {
    int32_t Index; // -1 when no mine is closer than 99999
    double Distance;
};

// The grid as plain data, for the searches that the kernels compile for their own CPUs. Each cell
// has Capacity slots, row by row: its mines first, in no order, then stand-ins of NaN that no
// search takes, so that a cell reads as whole vectors of any lane width up to Capacity.
struct TMineGrid {
    const double* X;      // per slot
    const double* Y;      // per slot
    const double* Index;  // per slot: the mine's index
    const int32_t* Count; // per cell: its mines
    int32_t Side;         // cells along each edge
    int32_t Capacity;     // slots of each cell, a multiple of 8
    double CellWidth;
    double CellHeight;
};
