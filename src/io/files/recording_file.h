#pragma once

#include <filesystem>

#include "core/raster/frame_encoder.h"

// The encoder of a recording file by its name: FILE.gif, or FILE.webm where the build has ffmpeg's
// libraries (MINEBOTS_WEBM). Raises an error naming the file for any other, and for FILE.webm in a
// build without them one that says how to build with them.
TEncoderMaker EncoderForFile(const std::filesystem::path& Path);
