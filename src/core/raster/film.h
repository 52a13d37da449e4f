#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/raster/frame_encoder.h"
#include "core/raster/trail_history.h"
#include "core/raster/world_picture.h"
#include "core/simulation/controller.h"
#include "minebots/picture.h"

// A recording shows 50 frames a second.
inline constexpr int FramesPerSecond = 50;

// The encoder of a GIF.
std::unique_ptr<TFrameEncoder> MakeGifEncoder(int Width, int Height);

// The frames of a recording of one or more columns, each a world's field with its trails, encoded
// as they come. The legend is drawn in the first column only.
class TFilm {
public:
    TFilm(const minebots::RecordOptions& Choices, int Columns, int FieldWidth, int FieldHeight,
        const TEncoderMaker& MakeEncoder = MakeGifEncoder);

    // Called at every frame of the columns' worlds, in order; Shown adds the frame to the film.
    void Frame(std::span<const TController* const> Columns, bool Shown);
    std::string Finish() { return FEncoder->Finish(); }

    int32_t FrameCount() const { return FFrames; }
    // The frame added last: for another encoder, such as the browser's.
    const TRaster& LastFrame() const { return FFrame; }

private:
    minebots::RecordOptions FChoices;
    int FFieldWidth;
    int FWidth;
    int FHeight;
    std::vector<TTrailHistory> FTrails;
    std::unique_ptr<TFrameEncoder> FEncoder;
    TRaster FFrame;
    int32_t FFrames = 0;
};
