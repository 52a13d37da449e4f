#pragma once

#include <memory>

#include "core/raster/frame_encoder.h"

// A WebM of VP8 video through ffmpeg's libraries (libavcodec with libvpx), kept in memory until
// Finish: the palette's colours in YUV 4:2:0.
class TWebmEncoder final : public TFrameEncoder {
public:
    TWebmEncoder(int Width, int Height, int FramesPerSecond);
    ~TWebmEncoder() override;

    void AddFrame(std::span<const uint8_t> Pixels) override;
    std::string Finish() override;

private:
    struct TState;
    std::unique_ptr<TState> F;
};
