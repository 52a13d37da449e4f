/*
 * Composes a world's picture in layers on one raster, each drawn over the last: trails, the world
 * itself through a canvas, then the legend and the caption. The legend is driven by tables that
 * pair a small swatch and its ink with a text, and its box is sized from the longest text. Legend
 * and caption clear the ground beneath them, so they hide what was drawn there.
 */
#include "core/raster/world_picture.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/foundation/number_text.h"
#include "core/raster/bitmap_font.h"
#include "core/raster/raster.h"
#include "core/simulation/shapes.h"

namespace {

constexpr int Margin = 5;

// How the legend shows a colour: as the thing drawn in it.
enum class TSwatch { Mine, Sweeper, Trail, Curve };

struct TLegendEntry {
    TSwatch Swatch;
    TInk Ink;
    const char* Meaning;
};

// The trail's entry has to stay last: DrawPicture cuts the table to its first three when there are
// no trails.
constexpr TLegendEntry FieldLegend[] = {
    {TSwatch::Mine, MineInk, "mine: a touch scores 1 point"},
    {TSwatch::Sweeper, Pen, "sweeper with a bred network"},
    {TSwatch::Sweeper, EliteInk, "elite: a copy of a best network"},
    {TSwatch::Trail, BredTrail, "trail of the last frames"},
};

constexpr TLegendEntry GraphLegend[] = {
    {TSwatch::Curve, EliteInk, "best fitness of each generation"},
    {TSwatch::Curve, CurveInk, "average fitness of each generation"},
};

constexpr int SwatchWidth = 18;
constexpr int Line = BitmapFont::GlyphHeight + 2;

void DrawSwatch(TRaster& Raster, const TLegendEntry& Entry, TPixel Centre)
{
    switch (Entry.Swatch) {
    case TSwatch::Mine: {
        // The corners are drawn too, so this is the outline of a square 5 pixels wide.
        const TPixel Corners[] = {{Centre.X - 2, Centre.Y - 2}, {Centre.X + 2, Centre.Y - 2}, {Centre.X + 2, Centre.Y + 2}, {Centre.X - 2, Centre.Y + 2}};
        Raster.OutlinePolygon(Corners, 1, Entry.Ink);
        break;
    }
    case TSwatch::Sweeper: {
        // The field's figure of a sweeper, heading up.
        const auto At = [&](size_t Index) {
            // Y is subtracted because the picture's rows count downwards while the figure's Y
            // points up.
            return TPixel{Centre.X + ToPixel(SweeperShape[Index].X * 4), Centre.Y - ToPixel(SweeperShape[Index].Y * 4)};
        };
        // Each list is a chain of corners joined by lines; one that repeats its first index at the
        // end is closed.
        for (const std::vector<size_t>& Figure : std::vector<std::vector<size_t>>{{0, 1, 2, 3, 0}, {4, 5, 6, 7, 4}, {8, 9}, {10, 11, 12, 13, 14, 15}})
            for (size_t i = 1; i < Figure.size(); ++i)
                Raster.Line(At(Figure[i - 1]), At(Figure[i]), 1, Entry.Ink);
        break;
    }
    // Each piece starts where the one before it ended, since both ends use the same formula: from
    // 8 left and 3 below the centre to 8 right and 3 above it. Adding Step to the ink relies on
    // the trail's inks standing one after another in the palette, faintest first.
    case TSwatch::Trail:
        // Every fading step, the oldest on the left.
        for (int Step = 0; Step < TrailSteps; ++Step)
            Raster.Line({Centre.X - 8 + Step * 16 / TrailSteps, Centre.Y + 3 - Step * 6 / TrailSteps},
                {Centre.X - 8 + (Step + 1) * 16 / TrailSteps, Centre.Y + 3 - (Step + 1) * 6 / TrailSteps}, 1,
                static_cast<TInk>(Entry.Ink + Step));
        break;
    case TSwatch::Curve:
        Raster.Line({Centre.X - 8, Centre.Y}, {Centre.X + 8, Centre.Y}, 1, Entry.Ink);
        break;
    }
}

// Bottom left, in a white box.
void DrawLegend(TRaster& Raster, std::span<const TLegendEntry> Entries)
{
    int TextWidth = 0;
    for (const TLegendEntry& Entry : Entries)
        TextWidth = std::max(TextWidth, BitmapFont::TextWidth(Entry.Meaning));
    // The 16 is a space of 8 on each side, and the 6 parts the swatch from its text.
    const int Width = SwatchWidth + 6 + TextWidth + 16;
    // Leaves 4 pixels above the first line and 4 below the last.
    const int Height = static_cast<int>(Entries.size()) * Line + 8;
    const int Left = Margin, Top = Raster.Height() - Margin - Height;
    Raster.FillRect(Left, Top, Width, Height, Paper);
    // The corners are pixels inside the box, hence the - 1; without it the frame would fall
    // outside the cleared ground on the right and bottom.
    const TPixel Box[] = {{Left, Top}, {Left + Width - 1, Top}, {Left + Width - 1, Top + Height - 1}, {Left, Top + Height - 1}};
    Raster.OutlinePolygon(Box, 1, FrameInk);
    for (size_t i = 0; i < Entries.size(); ++i) {
        const int Y = Top + 4 + static_cast<int>(i) * Line;
        DrawSwatch(Raster, Entries[i], {Left + 8 + SwatchWidth / 2, Y + Line / 2});
        Raster.Text({Left + 8 + SwatchWidth + 6, Y + 1}, Entries[i].Meaning, false, Pen);
    }
}

void DrawCaption(const TController& Controller, TRaster& Raster)
{
    // Starting from 0, the caption shows 0 when there are no sweepers or none has a fitness above
    // it.
    double Best = 0;
    for (const TMinesweeper& Sweeper : Controller.GetSweepers())
        Best = std::max(Best, Sweeper.Fitness);
    const std::string Caption = "generation " + std::to_string(Controller.GetGenerations()) + " \u00b7 frame "
        + std::to_string(Controller.GetTicks()) + " \u00b7 best " + GeneralNumberText(Best, 15);
    const int Width = BitmapFont::TextWidth(Caption);
    // The text is measured first so that its right end stays at the margin however many digits the
    // numbers have.
    const int Left = Raster.Width() - Margin - Width;
    Raster.FillRect(Left - 2, 0, Width + 4, BitmapFont::GlyphHeight, Paper);
    Raster.Text({Left, 0}, Caption, false, Pen);
}

}

TRaster DrawPicture(const TController& Controller, const minebots::PictureOptions& Choices, const TTrailHistory* Trails)
{
    TRaster Raster(Controller.GetFieldWidth(), Controller.GetFieldHeight());
    // Trails belong to the field's view; in any other view they are left out even when given.
    const bool Field = Choices.Shown == minebots::View::Field;
    if (Trails != nullptr && Field)
        Trails->Draw(Controller, Raster);
    // The canvas refers to Raster and has no pixels of its own, so the world lands directly on top
    // of the trails.
    TRasterCanvas Canvas(Raster);
    DrawWorld(Controller, Choices.Shown, Canvas);
    if (Choices.Legend)
        DrawLegend(Raster, Field ? std::span<const TLegendEntry>(FieldLegend).first(Trails != nullptr ? 4 : 3) : GraphLegend);
    if (Choices.Caption)
        DrawCaption(Controller, Raster);
    return Raster;
}
