#pragma once

#include <string>
#include <vector>

#include "simulation/canvas.h"

// Records every drawing operation, for tests to assert on.
class TRecordingCanvas : public TCanvas {
public:
    enum class TKind { Bold, Text, Pen, Move, Line };
    struct TOperation {
        TKind Kind;
        int X = 0;
        int Y = 0;
        std::string Text = {};
        TColor Color = {};
    };

    void SetFontBold() override { Operations.push_back({TKind::Bold}); }
    void TextOut(int X, int Y, const std::string& Text) override { Operations.push_back({TKind::Text, X, Y, Text}); }
    void SetPenColor(TColor Color) override { Operations.push_back({TKind::Pen, 0, 0, {}, Color}); }
    void MoveTo(int X, int Y) override { Operations.push_back({TKind::Move, X, Y}); }
    void LineTo(int X, int Y) override { Operations.push_back({TKind::Line, X, Y}); }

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
