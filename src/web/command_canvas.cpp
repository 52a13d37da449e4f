/*
 * Turns drawing calls into one flat list of numbers, each command being its code followed by its
 * arguments. Strings are kept in a second list, to which text commands refer by index. Commands
 * copies both into JavaScript values and leaves the recording as it was.
 */
#include "web/command_canvas.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The operation codes that command_canvas.js paints.
enum TOp { Bold, Text, Pen, Move, Line, Width, Circle };

}

void TCommandCanvas::SetFontBold()
{
    FOps.push_back(Bold);
}

void TCommandCanvas::TextOut(int X, int Y, const std::string& Line)
{
    // The size before the push is the index of this text: 0 for the first. The push has to come
    // after.
    FOps.insert(FOps.end(), {double{Text}, double(X), double(Y), double(FTexts.size())});
    FTexts.push_back(Line);
}

void TCommandCanvas::SetPenColor(minebots::Color Color)
{
    FOps.insert(FOps.end(), {double{Pen}, double(Color.Red), double(Color.Green), double(Color.Blue)});
}

void TCommandCanvas::MoveTo(int X, int Y)
{
    FOps.insert(FOps.end(), {double{Move}, double(X), double(Y)});
}

void TCommandCanvas::LineTo(int X, int Y)
{
    constexpr size_t LineSize = 3;
    const bool SameColumn = FRun.Count > 0 && FRun.X == X && FOps.size() == FRun.Start + LineSize * std::min(FRun.Count, 4);
    // A new column, or another command recorded since, starts a new run with this line kept as
    // given.
    if (!SameColumn) {
        FRun = {X, Y, Y, 1, FOps.size()};
        FOps.insert(FOps.end(), {double{Line}, double(X), double(Y)});
        return;
    }
    FRun.Least = std::min(FRun.Least, Y);
    FRun.Most = std::max(FRun.Most, Y);
    ++FRun.Count;
    FOps.resize(FRun.Start + LineSize);
    // With Y 10, 40 and 20 in one column, the second call leaves lines to 10 and 40, the third to
    // 10, 10, 40 and 20.
    if (FRun.Count == 2) {
        FOps.insert(FOps.end(), {double{Line}, double(X), double(Y)});
        return;
    }
    // From the first point down to the least, up to the most and back to the last: every pixel between.
    for (const int To : {FRun.Least, FRun.Most, Y})
        FOps.insert(FOps.end(), {double{Line}, double(X), double(To)});
}

void TCommandCanvas::SetPenWidth(int PenWidth)
{
    FOps.insert(FOps.end(), {double{Width}, double(PenWidth)});
}

void TCommandCanvas::Circle(int X, int Y, int Radius, minebots::Color Fill)
{
    // Circle alone would name this method, hence TOp.
    FOps.insert(FOps.end(),
        {double{TOp::Circle}, double(X), double(Y), double(Radius), double(Fill.Red), double(Fill.Green), double(Fill.Blue)});
}

emscripten::val TCommandCanvas::Commands() const
{
    emscripten::val Texts = emscripten::val::array();
    for (const std::string& Line : FTexts)
        Texts.call<void>("push", Line);
    emscripten::val Result = emscripten::val::object();
    Result.set("ops", emscripten::val::global("Float64Array").new_(emscripten::typed_memory_view(FOps.size(), FOps.data())));
    Result.set("texts", Texts);
    return Result;
}
