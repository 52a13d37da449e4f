#pragma once

#include "core/raster/raster.h"
#include "core/raster/trail_history.h"
#include "core/simulation/controller.h"
#include "core/simulation/drawing.h"
#include "minebots/picture.h"

// The world's picture at the field's size: white paper, the trails (where given) under the
// drawing, then the legend and the caption over it.
TRaster DrawPicture(
    const TController& Controller, const minebots::PictureOptions& Choices, const TTrailHistory* Trails = nullptr);
