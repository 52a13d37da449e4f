#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/raster/frame_encoder.h"

// A GIF that loops forever, of frames of one size in the core's palette, each shown for the same
// time. The frames are compressed as they come; Finish gives the file's bytes.
class TGifEncoder final : public TFrameEncoder {
public:
    TGifEncoder(int Width, int Height, int DelayHundredths);

    void AddFrame(std::span<const uint8_t> Pixels) override;
    std::string Finish() override;

private:
    void WriteCode(uint32_t Code);
    void FlushBits();
    void EndBlock();

    int FWidth;
    int FHeight;
    int FDelay;
    std::string FBytes;
    // The LZW table: the code that follows a code by a palette index, or 0 where there is none yet.
    std::vector<uint16_t> FNext;
    int FCodeSize = 0;
    uint32_t FBits = 0;
    int FBitCount = 0;
    std::string FBlock; // up to 255 bytes of compressed data
};
