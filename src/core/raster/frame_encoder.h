#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

// Where a recording's frames go: a file format's encoder, of frames of one size in the core's palette.
class TFrameEncoder {
public:
    virtual ~TFrameEncoder() = default;
    // Width x Height palette indices, row by row.
    virtual void AddFrame(std::span<const uint8_t> Pixels) = 0;
    // The file's bytes.
    virtual std::string Finish() = 0;
};

// Makes the encoder of a recording of Width x Height pixels.
using TEncoderMaker = std::function<std::unique_ptr<TFrameEncoder>(int Width, int Height)>;
