#pragma once

#include <QPainter>

#include "minebots/canvas.h"

// The drawing surface of the window and the picture files: aliased lines, one pixel wide unless told, on a QPainter.
class TQtCanvas : public minebots::Canvas {
public:
    explicit TQtCanvas(QPainter& Painter);

    void SetFontBold() override;
    void TextOut(int X, int Y, const std::string& Text) override;
    void SetPenColor(minebots::Color Color) override;
    void MoveTo(int X, int Y) override;
    void LineTo(int X, int Y) override;
    void SetPenWidth(int Width) override;
    void Circle(int X, int Y, int Radius, minebots::Color Fill) override;

private:
    QPainter& FPainter;
    QPoint FPen;
    QColor FPenColor = Qt::black;
    int FPenWidth = 1;
};
