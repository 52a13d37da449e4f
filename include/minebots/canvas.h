#pragma once

#include <cstdint>
#include <string>

namespace minebots {

// A colour of 8 bits a channel.
struct Color {
    uint8_t Red;   // 0 to 255
    uint8_t Green; // 0 to 255
    uint8_t Blue;  // 0 to 255
    // The same colour: tests and palettes compare them.
    friend bool operator==(const Color&, const Color&) = default;
};

// A point of a figure in its own coordinates.
struct Point {
    double X; // to the right
    double Y; // forward
};

// A surface that a world draws itself on, in whole pixels of a 400 x 400 picture.
class Canvas {
public:
    virtual ~Canvas() = default;
    // Text from here on is bold.
    virtual void SetFontBold() = 0;
    // The text's top-left corner at (X, Y), on an opaque white cell.
    virtual void TextOut(int X, int Y, const std::string& Text) = 0;
    // Lines from here on are drawn in Pen.
    virtual void SetPenColor(Color Pen) = 0;
    // Moves the pen to (X, Y) without drawing.
    virtual void MoveTo(int X, int Y) = 0;
    // A line from the pen position, which then moves to (X, Y).
    virtual void LineTo(int X, int Y) = 0;
    // Lines from here on are Width pixels wide; 1 until changed.
    virtual void SetPenWidth(int Width) = 0;
    // A circle around (X, Y) filled with Fill and outlined with a one-pixel line in the pen's colour.
    virtual void Circle(int X, int Y, int Radius, Color Fill) = 0;
};

// What a picture shows: the field, or the best and average fitness of every completed generation.
enum class View { Field, Graph };

}
