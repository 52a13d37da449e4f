#pragma once

#include <cstdint>
#include <vector>

#include "minebots/canvas.h"

namespace minebots {

// How a picture keeps its pixels: red, green and blue bytes, or one index into World::Palette() a pixel.
enum class PixelFormat { Rgb, Indexed };

// What a picture shows besides the field or the graph.
struct PictureOptions {
    View Shown = View::Field; // the field, or the fitness graph of fast mode
    bool Legend = false;  // what each colour means, at the bottom left
    bool Caption = false; // generation, frame and the running generation's best fitness, at the top right
};

// Width x Height pixels, row by row from the top: 3 bytes a pixel (Rgb) or 1 (Indexed).
struct Picture {
    int Width = 0;  // in pixels
    int Height = 0; // in pixels
    PixelFormat Format = PixelFormat::Rgb; // how Pixels holds them
    std::vector<uint8_t> Pixels; // Width * Height pixels of Format
};

// How a recording shows its generations: one after the other, or side by side.
enum class Layout { Sequence, Side };

// What a recording holds; the defaults are those of every program.
struct RecordOptions {
    std::vector<int32_t> Generations{0, 40}; // each the one that runs after this many completed generations, in order
    minebots::Layout Layout = Layout::Sequence; // of the generations, when there are several
    int32_t Every = 1; // every Nth frame of a generation, from its first
    bool Trails = true;  // fading traces of every sweeper's last frames
    bool Legend = true;  // what each colour means
    bool Caption = true; // generation, frame and best fitness
};

}
