#pragma once

#include <filesystem>

#include "core/raster/raster.h"

// The picture as a PNG of the palette's colours, written whole or not at all; raises a write error naming Path.
void WritePngFile(const TRaster& Picture, const std::filesystem::path& Path);
