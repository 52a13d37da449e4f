#pragma once

#include "core/raster/raster.h"
#include "core/simulation/colors.h"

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
