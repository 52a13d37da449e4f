#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/raster/palette.h"
#include "core/simulation/colors.h"
#include "minebots/picture.h"

struct TPixel {
    int X;
    int Y;
};

// A picture as palette indices, row by row, drawn in whole pixels without smoothing: the same
// pixels on every machine. Whatever falls outside the picture is left out.
class TRaster {
public:
    TRaster(int Width, int Height, TInk Background = Paper);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    std::span<const uint8_t> Pixels() const { return FPixels; }
    TInk At(int X, int Y) const { return static_cast<TInk>(FPixels[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)]); }

    void Plot(int X, int Y, TInk Ink);
    void FillRect(int X, int Y, int Width, int Height, TInk Ink);
    // Both ends drawn; a line Width pixels wide is a square of that side moved along it.
    void Line(TPixel From, TPixel To, int Width, TInk Ink);
    // The pixels whose centres lie inside, by the even-odd rule.
    void FillPolygon(std::span<const TPixel> Corners, TInk Ink);
    void OutlinePolygon(std::span<const TPixel> Corners, int Width, TInk Ink);
    void FillCircle(TPixel Centre, int Radius, TInk Ink);
    // A ring Width pixels thick on the inside of the circle.
    void OutlineCircle(TPixel Centre, int Radius, int Width, TInk Ink);
    // Text in the bitmap font, its top-left corner at TopLeft, on no background; returns its width.
    int Text(TPixel TopLeft, std::string_view Text, bool Bold, TInk Ink);
    // Another picture laid over this one, its top-left corner at (X, Y).
    void Paste(const TRaster& Picture, int X, int Y);

    // Red, green and blue of every pixel, row by row.
    std::vector<uint8_t> Rgb() const;
    // The interface's picture of these pixels, in Format.
    minebots::Picture ToPicture(minebots::PixelFormat Format) const;

private:
    int FWidth;
    int FHeight;
    std::vector<uint8_t> FPixels;
};

// The drawing's canvas on a raster, by the window's rules: text on an opaque white cell, lines of
// the pen's width, colours as the palette's nearest.
class TRasterCanvas final : public minebots::Canvas {
public:
    explicit TRasterCanvas(TRaster& Raster) : FRaster(Raster) {}

    void SetFontBold() override { FBold = true; }
    void TextOut(int X, int Y, const std::string& Text) override;
    void SetPenColor(minebots::Color Color) override { FInk = InkOf(Color); }
    void MoveTo(int X, int Y) override { FPen = {X, Y}; }
    void LineTo(int X, int Y) override;
    void SetPenWidth(int Width) override { FWidth = Width; }
    void Circle(int X, int Y, int Radius, minebots::Color Fill) override;

private:
    TRaster& FRaster;
    TPixel FPen{0, 0};
    TInk FInk = Pen;
    int FWidth = 1;
    bool FBold = false;
};
