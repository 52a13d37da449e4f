#pragma once

#include "core/raster/raster.h"
#include "minebots/picture.h"

namespace minebots {

// The interface's picture of one of the core's.
inline Picture PictureOf(const TRaster& Raster, PixelFormat Format)
{
    return {Raster.Width(), Raster.Height(), Format,
        Format == PixelFormat::Rgb ? Raster.Rgb() : std::vector<uint8_t>(Raster.Pixels().begin(), Raster.Pixels().end())};
}

}
