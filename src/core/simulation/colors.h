#pragma once

#include <cstdint>
#include <string>

struct TColor {
    uint8_t Red;
    uint8_t Green;
    uint8_t Blue;
    friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor Green{0, 128, 0};
inline constexpr TColor Red{255, 0, 0};
inline constexpr TColor Black{0, 0, 0};
inline constexpr TColor Blue{0, 0, 255};
inline constexpr TColor White{255, 255, 255};

// What the drawing needs of a surface, in whole pixels; keeps the simulation free of any toolkit.
class TCanvas {
public:
    virtual ~TCanvas() = default;
    virtual void SetFontBold() = 0;
    // The text's top-left corner at (X, Y), on an opaque white cell.
    virtual void TextOut(int X, int Y, const std::string& Text) = 0;
    virtual void SetPenColor(TColor Color) = 0;
    virtual void MoveTo(int X, int Y) = 0;
    // A line from the pen position, which then moves to (X, Y).
    virtual void LineTo(int X, int Y) = 0;
    // Lines from here on are Width pixels wide; 1 until changed.
    virtual void SetPenWidth(int Width) = 0;
    // A circle around (X, Y) filled with Fill and outlined with a one-pixel line in the pen's colour.
    virtual void Circle(int X, int Y, int Radius, TColor Fill) = 0;
};
