/*
 * Draws one picture a column side by side into a single reused raster and hands its pixels to the
 * encoder. Frame must see every frame of the worlds, shown or not, and the encoder gives up its
 * bytes at the end.
 */
#include "core/raster/film.h"

#include "core/raster/gif_encoder.h"

namespace {

// Columns are parted by a line of the legend's frame colour.
constexpr int Gap = 2;

}

std::unique_ptr<TFrameEncoder> MakeGifEncoder(int Width, int Height)
{
    return std::make_unique<TGifEncoder>(Width, Height, 100 / FramesPerSecond);
}

// Two columns of 400 pixels make a frame 2 * 400 + 1 * 2 = 802 pixels wide.
TFilm::TFilm(
    const minebots::RecordOptions& Choices, int Columns, int FieldWidth, int FieldHeight, const TEncoderMaker& MakeEncoder)
    : FChoices(Choices), FFieldWidth(FieldWidth), FWidth(Columns * FieldWidth + (Columns - 1) * Gap), FHeight(FieldHeight),
      FTrails(static_cast<size_t>(Columns)), FEncoder(MakeEncoder(FWidth, FHeight)), FFrame(FWidth, FHeight, FrameInk)
{
}

void TFilm::Frame(std::span<const TController* const> Columns, bool Shown)
{
    // Trails are recorded before the test of Shown, so frames left out of the film still add to
    // the traces.
    if (FChoices.Trails)
        for (size_t i = 0; i < Columns.size(); ++i)
            FTrails[i].Record(*Columns[i]);
    if (!Shown)
        return;
    // The gaps between the columns keep their colour from the start.
    for (size_t i = 0; i < Columns.size(); ++i) {
        const minebots::PictureOptions Choices{minebots::View::Field, FChoices.Legend && i == 0, FChoices.Caption};
        FFrame.Paste(DrawPicture(*Columns[i], Choices, FChoices.Trails ? &FTrails[i] : nullptr),
            static_cast<int>(i) * (FFieldWidth + Gap), 0);
    }
    FEncoder->AddFrame(FFrame.Pixels());
    ++FFrames;
}
