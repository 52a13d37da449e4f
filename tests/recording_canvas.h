/*
 * Keeps each drawing call as an entry in one list, in call order, so a test can check what drawing
 * code asked for without comparing pixels. An entry's kind tells which of its fields carry data,
 * and the rest keep their defaults. The list itself shows how kinds interleave, while Of narrows
 * it to one kind.
 */
#pragma once

#include <string>
#include <vector>

#include "core/simulation/colors.h"

// Records every drawing operation, for tests to assert on.
class TRecordingCanvas : public minebots::Canvas {
public:
    enum class TKind { Bold, Text, Pen, Move, Line, Width, Circle };
    // The overrides fill this by position, so the order of the fields matters.
    struct TOperation {
        TKind Kind;
        int X = 0;
        int Y = 0;
        std::string Text = {};
        minebots::Color Color = {};
        int Size = 0; // a pen's width, a circle's radius
    };

    void SetFontBold() override { Operations.push_back({TKind::Bold}); }
    void TextOut(int X, int Y, const std::string& Text) override { Operations.push_back({TKind::Text, X, Y, Text}); }
    void SetPenColor(minebots::Color Color) override { Operations.push_back({TKind::Pen, 0, 0, {}, Color}); }
    void MoveTo(int X, int Y) override { Operations.push_back({TKind::Move, X, Y}); }
    void LineTo(int X, int Y) override { Operations.push_back({TKind::Line, X, Y}); }
    void SetPenWidth(int Width) override { Operations.push_back({TKind::Width, 0, 0, {}, {}, Width}); }
    void Circle(int X, int Y, int Radius, minebots::Color Fill) override
    {
        Operations.push_back({TKind::Circle, X, Y, {}, Fill, Radius});
    }

    // Returns copies, which stay valid when more is drawn.
    std::vector<TOperation> Of(TKind Kind) const
    {
        std::vector<TOperation> Result;
        for (const TOperation& Operation : Operations)
            if (Operation.Kind == Kind)
                Result.push_back(Operation);
        return Result;
    }

    std::vector<TOperation> Operations;
};
