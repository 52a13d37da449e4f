/*
 * Matches a colour to the palette by the smallest sum of squared channel differences; leaving out
 * the square root does not change which entry is nearest.
 */
#include "core/raster/palette.h"

TInk InkOf(minebots::Color Color)
{
    const auto Distance = [&](const minebots::Color& Entry) {
        const auto Square = [](int Difference) { return Difference * Difference; };
        return Square(Entry.Red - Color.Red) + Square(Entry.Green - Color.Green) + Square(Entry.Blue - Color.Blue);
    };
    size_t Nearest = 0;
    for (size_t i = 1; i < Palette.size(); ++i)
        if (Distance(Palette[i]) < Distance(Palette[Nearest]))
            Nearest = i;
    return static_cast<TInk>(Nearest);
}
