#pragma once

#include "core/raster/film.h"
#include "core/raster/picture.h"
#include "core/raster/raster.h"
#include "minebots/picture.h"

namespace minebots {

// The interface's picture of one of the core's.
inline Picture PictureOf(const TRaster& Raster, PixelFormat Format)
{
    return {Raster.Width(), Raster.Height(), Format,
        Format == PixelFormat::Rgb ? Raster.Rgb() : std::vector<uint8_t>(Raster.Pixels().begin(), Raster.Pixels().end())};
}

// The core's choices of a recording.
inline TRecordChoices ChoicesOf(const RecordOptions& Options)
{
    return {Options.Generations, Options.Layout == Layout::Side ? TLayout::Side : TLayout::Sequence, Options.Every, Options.Trails,
        Options.Legend, Options.Caption};
}

// The core's choices of a picture.
inline TPictureChoices PictureChoicesOf(const PictureOptions& Options)
{
    return {Options.Shown == View::Graph ? TView::Graph : TView::Field, Options.Legend, Options.Caption};
}

}
