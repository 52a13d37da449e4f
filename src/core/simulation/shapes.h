#pragma once

#include <array>

#include "core/geometry/matrix2d.h"

// A sweeper in its own coordinates, +Y forward: two tracks, a rear crossbar,
// and a front crossbar with a nose.
inline constexpr std::array<TShapePoint, 16> SweeperShape = {{
    {-1.0, -1.0},
    {-1.0, 1.0},
    {-0.5, 1.0},
    {-0.5, -1.0},
    {0.5, -1.0},
    {1.0, -1.0},
    {1.0, 1.0},
    {0.5, 1.0},
    {-0.5, -0.5},
    {0.5, -0.5},
    {-0.5, 0.5},
    {-0.25, 0.5},
    {-0.25, 1.75},
    {0.25, 1.75},
    {0.25, 0.5},
    {0.5, 0.5},
}};

// A mine: a square drawn as a closed loop.
inline constexpr std::array<TShapePoint, 4> MineShape = {{
    {-1.0, -1.0},
    {-1.0, 1.0},
    {1.0, 1.0},
    {1.0, -1.0},
}};
