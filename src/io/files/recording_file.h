#pragma once

#include <filesystem>

#include "core/raster/frame_encoder.h"

// The encoder of a recording file by its name: FILE.gif, or FILE.webm where the build has ffmpeg's
// libraries. Raises an error naming the file for any other.
TEncoderMaker EncoderForFile(const std::filesystem::path& Path);
