#pragma once

#include "core/raster/raster.h"
#include "core/raster/trail_history.h"
#include "core/simulation/controller.h"
#include "core/simulation/drawing.h"

// What a picture of a world shows besides its drawing.
struct TPictureChoices {
    TView View = TView::Field;
    bool Legend = false;  // what each colour means, at the bottom left
    bool Caption = false; // generation, frame and the running generation's best fitness, at the top right
};

// The world's picture at the field's size: white paper, the trails (where given) under the
// drawing, then the legend and the caption over it.
TRaster DrawPicture(const TController& Controller, const TPictureChoices& Choices, const TTrailHistory* Trails = nullptr);
