#pragma once

#include <array>
#include <cstdint>

#include "core/simulation/colors.h"

// Every picture the core draws is made of these sixteen colours, one byte a pixel, so that every
// frame of a recording shares one palette.
enum TInk : uint8_t { Paper, Pen, MineInk, EliteInk, CurveInk, FrameInk, BredTrail, EliteTrail = BredTrail + 5 };

// A trail fades in this many fixed steps, from its oldest frames (faintest) to its newest.
inline constexpr int TrailSteps = 5;

inline constexpr std::array<minebots::Color, 16> Palette = [] {
    std::array<minebots::Color, 16> Colors{White, Black, Green, Red, Blue, minebots::Color{60, 60, 60}};
    // The window's trails: grey and red laid over white, at most 200 of 255 opaque.
    const auto Faded = [](minebots::Color Color, int Step) {
        const int Alpha = 200 * (Step + 1) / TrailSteps;
        const auto Over = [&](uint8_t Channel) { return static_cast<uint8_t>(255 - (255 - Channel) * Alpha / 255); };
        return minebots::Color{Over(Color.Red), Over(Color.Green), Over(Color.Blue)};
    };
    for (int Step = 0; Step < TrailSteps; ++Step) {
        const auto Offset = static_cast<size_t>(Step);
        Colors[BredTrail + Offset] = Faded(minebots::Color{90, 90, 90}, Step);
        Colors[EliteTrail + Offset] = Faded(Red, Step);
    }
    return Colors;
}();

// The palette's nearest colour to Color, the first of equals.
TInk InkOf(minebots::Color Color);
