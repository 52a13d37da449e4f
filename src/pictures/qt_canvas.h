#pragma once

#include <QPainter>

#include "core/simulation/canvas.h"
#include "minebots/canvas.h"

// The drawing surface of the window and the picture files: aliased lines, one pixel wide unless told, on a QPainter.
// It is both the library's canvas and the interface's, which a minebots::World draws on.
class TQtCanvas : public TCanvas, public minebots::Canvas {
public:
    explicit TQtCanvas(QPainter& Painter);

    void SetFontBold() override;
    void TextOut(int X, int Y, const std::string& Text) override;
    void SetPenColor(TColor Color) override;
    void MoveTo(int X, int Y) override;
    void LineTo(int X, int Y) override;
    void SetPenWidth(int Width) override;
    void Circle(int X, int Y, int Radius, TColor Fill) override;
    void SetPenColor(minebots::Color Color) override;
    void Circle(int X, int Y, int Radius, minebots::Color Fill) override;

private:
    QPainter& FPainter;
    QPoint FPen;
    QColor FPenColor = Qt::black;
    int FPenWidth = 1;
};
