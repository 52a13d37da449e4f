/*
 * Turns canvas calls into raster drawing. LineTo leaves the pen at the line's end, so successive
 * calls join up, and Circle outlines after filling, so the rim keeps the pen's colour.
 */
#include "core/raster/raster_canvas.h"

#include "core/raster/bitmap_font.h"

void TRasterCanvas::TextOut(int X, int Y, const std::string& Text)
{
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
    FRaster.OutlineCircle({X, Y}, Radius, 1, FInk);
}
