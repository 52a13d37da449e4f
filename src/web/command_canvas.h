#pragma once

#include <emscripten/val.h>

#include <cstddef>
#include <string>
#include <vector>

#include "minebots/canvas.h"

// Records what a world draws as {ops, texts} for the page to paint: ops is a Float64Array of an
// operation code and its arguments after one another (see command_canvas.js), texts the strings of TextOut.
// Lines that follow one another within one pixel column are kept as at most four, which cover the
// same pixels: a curve of many generations costs no more than the picture's width.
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
    // Lines drawn one after another in the column X, the first of them at FOps[Start].
    struct TColumnRun {
        int X;
        int Least;
        int Most;
        int Count;
        size_t Start;
    };

    std::vector<double> FOps;
    TColumnRun FRun{0, 0, 0, 0, 0};
    std::vector<std::string> FTexts;
};
