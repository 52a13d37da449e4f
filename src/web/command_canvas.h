#pragma once

#include <emscripten/val.h>

#include <string>
#include <vector>

#include "minebots/canvas.h"

// Records what a world draws as {ops, texts} for the page to paint: ops is a Float64Array of an
// operation code and its arguments after one another (see canvas.js), texts the strings of TextOut.
class TCommandCanvas final : public minebots::Canvas {
public:
    void SetFontBold() override;
    void TextOut(int X, int Y, const std::string& Text) override;
    void SetPenColor(minebots::Color Pen) override;
    void MoveTo(int X, int Y) override;
    void LineTo(int X, int Y) override;
    void SetPenWidth(int Width) override;
    void Circle(int X, int Y, int Radius, minebots::Color Fill) override;

    emscripten::val Commands() const;

private:
    std::vector<double> FOps;
    std::vector<std::string> FTexts;
};
