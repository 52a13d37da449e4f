#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/raster/frame_encoder.h"
#include "core/raster/picture.h"
#include "core/raster/trail_history.h"
#include "core/simulation/controller.h"

// How a recording shows its generations: one after the other, or side by side.
enum class TLayout { Sequence, Side };

// What a recording holds and shows; the defaults are every front-end's.
struct TRecordChoices {
    std::vector<int32_t> Generations{0, 40}; // after how many completed generations each recorded one runs
    TLayout Layout = TLayout::Sequence;
    int32_t Every = 1; // every Nth frame of a generation, from its first
    bool Trails = true;
    bool Legend = true;
    bool Caption = true;
};

// A recording shows 50 frames a second.
inline constexpr int FramesPerSecond = 50;

// The encoder of a GIF.
std::unique_ptr<TFrameEncoder> MakeGifEncoder(int Width, int Height);

// The frames of a recording of one or more columns, each a world's field with its trails, encoded
// as they come. The legend is drawn in the first column only.
class TFilm {
public:
    TFilm(const TRecordChoices& Choices, int Columns, int FieldWidth, int FieldHeight, const TEncoderMaker& MakeEncoder = MakeGifEncoder);

    // Called at every frame of the columns' worlds, in order; Shown adds the frame to the film.
    void Frame(std::span<const TController* const> Columns, bool Shown);
    std::string Finish() { return FEncoder->Finish(); }

    int32_t FrameCount() const { return FFrames; }
    // The frame added last: for another encoder, such as the browser's.
    const TRaster& LastFrame() const { return FFrame; }

private:
    TRecordChoices FChoices;
    int FFieldWidth;
    int FWidth;
    int FHeight;
    std::vector<TTrailHistory> FTrails;
    std::unique_ptr<TFrameEncoder> FEncoder;
    TRaster FFrame;
    int32_t FFrames = 0;
};
