#pragma once

#include <span>

#include "core/geometry/vector2d.h"
#include "core/simulation/colors.h"
#include "core/simulation/controller.h"
#include "core/simulation/shapes.h"
#include "minebots/canvas.h"

// The generation count, then the field with its mines and sweepers or the fitness graph.
void DrawWorld(const TController& Controller, minebots::View View, minebots::Canvas& Canvas);

// The nearest pixel, halves to the even neighbour; far-off points stay far off.
int ToPixel(double Coordinate);

// A mine's shape, scaled by dMineScale and moved to the mine.
void MineToWorld(const TParams& Settings, std::span<TShapePoint> Points, const TSVector2D& MinePosition);
