/*
 * Draws shapes, text and other pictures into a buffer of palette indices. The shapes and the text
 * end in Plot or FillRect, which cut off whatever lies outside, so callers may pass coordinates
 * beyond the edges; Paste does its own cutting. The canvas methods at the end translate drawing
 * calls into raster calls, with the pen's place, colour and width kept between them.
 */
#include "core/raster/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/raster/bitmap_font.h"

TRaster::TRaster(int Width, int Height, TInk Background)
    : FWidth(Width), FHeight(Height), FPixels(static_cast<size_t>(Width) * static_cast<size_t>(Height), Background)
{
}

void TRaster::Plot(int X, int Y, TInk Ink)
{
    if (X >= 0 && Y >= 0 && X < FWidth && Y < FHeight)
        FPixels[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)] = Ink;
}

void TRaster::FillRect(int X, int Y, int Width, int Height, TInk Ink)
{
    // Right is exclusive, so a width of 0 or less draws nothing.
    const int Left = std::max(X, 0), Right = std::min(X + Width, FWidth);
    for (int Row = std::max(Y, 0); Row < std::min(Y + Height, FHeight); ++Row)
        for (int Column = Left; Column < Right; ++Column)
            FPixels[static_cast<size_t>(Row) * static_cast<size_t>(FWidth) + static_cast<size_t>(Column)] = Ink;
}

void TRaster::Line(TPixel From, TPixel To, int Width, TInk Ink)
{
    // The differences are taken in 64 bits, since two far apart int coordinates could overflow.
    // DeltaY is kept negative, so DeltaX - DeltaY is the sum of both distances; on a 400 x 400
    // picture a line with a sum above 3200 is dropped whole.
    const int64_t DeltaX = std::abs(int64_t{To.X} - From.X), DeltaY = -std::abs(int64_t{To.Y} - From.Y);
    // A line far longer than the picture comes only from a point of the drawing clamped far off.
    if (DeltaX - DeltaY > 4 * (int64_t{FWidth} + FHeight))
        return;
    const int StepX = From.X < To.X ? 1 : -1, StepY = From.Y < To.Y ? 1 : -1;
    // A width of 3 reaches one pixel to either side of the line; a width of 2 reaches only right
    // and down.
    const int Before = (Width - 1) / 2;
    // Bresenham's steps.
    int64_t Error = DeltaX + DeltaY;
    for (TPixel At = From;;) {
        if (Width <= 1)
            Plot(At.X, At.Y, Ink);
        else
            FillRect(At.X - Before, At.Y - Before, Width, Width, Ink);
        // Tested after drawing, so the end pixel is included and a line of no length still leaves
        // one dot.
        if (At.X == To.X && At.Y == To.Y)
            break;
        // Both tests use the error from before either step, so one pass can move diagonally. From
        // (0, 0) to (3, 1) the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
        const int64_t Twice = 2 * Error;
        if (Twice >= DeltaY) {
            Error += DeltaY;
            At.X += StepX;
        }
        if (Twice <= DeltaX) {
            Error += DeltaX;
            At.Y += StepY;
        }
    }
}

void TRaster::FillPolygon(std::span<const TPixel> Corners, TInk Ink)
{
    if (Corners.size() < 3)
        return;
    int Top = Corners[0].Y, Bottom = Corners[0].Y;
    for (const TPixel& Corner : Corners) {
        Top = std::min(Top, Corner.Y);
        Bottom = std::max(Bottom, Corner.Y);
    }
    std::vector<double> Crossings;
    // Bottom is left out, as the centre of that row lies below every corner: corners from 2 to 5
    // fill rows 2, 3 and 4.
    for (int Row = std::max(Top, 0); Row < std::min(Bottom, FHeight); ++Row) {
        // The row's centre line crosses the edges that start at or above it and end below it.
        const double Middle = Row + 0.5;
        Crossings.clear();
        for (size_t i = 0; i < Corners.size(); ++i) {
            const TPixel& A = Corners[i];
            const TPixel& B = Corners[(i + 1) % Corners.size()];
            // Corners have whole coordinates and Middle ends in .5, so no corner lies on the
            // centre line. A level edge never passes this test, which keeps the division from
            // being by zero, and a closed outline gives an even number of crossings.
            if ((A.Y <= Middle) != (B.Y <= Middle))
                Crossings.push_back(A.X + (Middle - A.Y) * (B.X - A.X) / (B.Y - A.Y));
        }
        std::sort(Crossings.begin(), Crossings.end());
        for (size_t i = 0; i + 1 < Crossings.size(); i += 2) {
            // The pixels whose centres lie from the one crossing to the other.
            const auto Column = [&](double Crossing) {
                // Crossings at 2.0 and 5.0 become 2 and 5, which fills columns 2 to 4. The clamp
                // comes before the cast, so a far-off crossing still fits an int.
                return static_cast<int>(std::clamp(std::ceil(Crossing - 0.5), -1.0, static_cast<double>(FWidth)));
            };
            const int First = Column(Crossings[i]);
            const int Last = Column(Crossings[i + 1]);
            FillRect(First, Row, Last - First, 1, Ink);
        }
    }
}

void TRaster::OutlinePolygon(std::span<const TPixel> Corners, int Width, TInk Ink)
{
    for (size_t i = 0; i < Corners.size(); ++i)
        Line(Corners[i], Corners[(i + 1) % Corners.size()], Width, Ink);
}

namespace {

// Whether a pixel (DeltaX, DeltaY) from a centre lies within a circle of Radius: its squared
// distance up to Radius * (Radius + 1), which rounds the circle's edge to the nearest pixel.
bool Within(int DeltaX, int DeltaY, int Radius)
{
    // The sign is tested because a negative radius can give a product of 0 or more: -1 * 0 would
    // let the centre pixel in.
    return Radius >= 0 && DeltaX * DeltaX + DeltaY * DeltaY <= Radius * (Radius + 1);
}

}

void TRaster::FillCircle(TPixel Centre, int Radius, TInk Ink)
{
    // This width makes the inner radius -1, which holds no pixel, so the ring has no hole.
    OutlineCircle(Centre, Radius, Radius + 1, Ink);
}

void TRaster::OutlineCircle(TPixel Centre, int Radius, int Width, TInk Ink)
{
    for (int DeltaY = -Radius; DeltaY <= Radius; ++DeltaY)
        for (int DeltaX = -Radius; DeltaX <= Radius; ++DeltaX)
            if (Within(DeltaX, DeltaY, Radius) && !Within(DeltaX, DeltaY, Radius - Width))
                Plot(Centre.X + DeltaX, Centre.Y + DeltaY, Ink);
}

int TRaster::Text(TPixel TopLeft, std::string_view Text, bool Bold, TInk Ink)
{
    int X = TopLeft.X;
    char32_t Code;
    for (BitmapFont::TCodePoints Codes(Text); Codes.Next(Code); X += BitmapFont::GlyphWidth) {
        // The highest bit of a glyph's row is its leftmost pixel; unset bits leave the picture as
        // it was.
        const auto Rows = BitmapFont::Glyph(Code, Bold);
        for (int Row = 0; Row < BitmapFont::GlyphHeight; ++Row)
            for (int Column = 0; Column < BitmapFont::GlyphWidth; ++Column)
                if (Rows[static_cast<size_t>(Row)] & (0x80 >> Column))
                    Plot(X + Column, TopLeft.Y + Row, Ink);
    }
    return X - TopLeft.X;
}

void TRaster::Paste(const TRaster& Picture, int X, int Y)
{
    const int Left = std::max(X, 0), Right = std::min(X + Picture.Width(), FWidth);
    // Without this, a picture wholly to one side would give std::copy a range that ends before it
    // starts.
    if (Left >= Right)
        return;
    for (int Row = std::max(Y, 0); Row < std::min(Y + Picture.Height(), FHeight); ++Row) {
        // Skips the part cut off at the left and top: with X = -3, copying starts at the picture's
        // column 3.
        const auto From = Picture.FPixels.begin() + (static_cast<ptrdiff_t>(Row - Y) * Picture.Width() + (Left - X));
        std::copy(From, From + (Right - Left), FPixels.begin() + (static_cast<ptrdiff_t>(Row) * FWidth + Left));
    }
}

std::vector<uint8_t> TRaster::Rgb() const
{
    std::vector<uint8_t> Colors;
    Colors.reserve(FPixels.size() * 3);
    for (const uint8_t Ink : FPixels) {
        const minebots::Color& Color = Palette[Ink];
        Colors.insert(Colors.end(), {Color.Red, Color.Green, Color.Blue});
    }
    return Colors;
}

minebots::Picture TRaster::ToPicture(minebots::PixelFormat Format) const
{
    // Any format other than Rgb gets the palette indices as they are stored.
    return {FWidth, FHeight, Format, Format == minebots::PixelFormat::Rgb ? Rgb() : FPixels};
}

void TRasterCanvas::TextOut(int X, int Y, const std::string& Text)
{
    // The cell is cleared first, or the fill would wipe out the text.
    FRaster.FillRect(X, Y, BitmapFont::TextWidth(Text), BitmapFont::GlyphHeight, Paper);
    FRaster.Text({X, Y}, Text, FBold, Pen);
}

void TRasterCanvas::LineTo(int X, int Y)
{
    FRaster.Line(FPen, {X, Y}, FWidth, FInk);
    FPen = {X, Y};
}

void TRasterCanvas::Circle(int X, int Y, int Radius, minebots::Color Fill)
{
    FRaster.FillCircle({X, Y}, Radius, InkOf(Fill));
    // Drawn after the fill, so that the pen's colour replaces the outermost pixels of the disc.
    FRaster.OutlineCircle({X, Y}, Radius, 1, FInk);
}
