#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A fixed-width bitmap font embedded in the program, so that text looks the same in every front-end.
namespace BitmapFont {

inline constexpr int GlyphWidth = 6;
inline constexpr int GlyphHeight = 13;

// The rows of the glyph of Code (a row a byte, the leftmost pixel in the highest bit); a code
// point the font lacks shows as '?'.
std::span<const uint8_t, GlyphHeight> Glyph(char32_t Code, bool Bold);

// The code points of UTF-8 Text, one at a time; a byte that starts no sequence counts as one code point it cannot show.
class TCodePoints {
public:
    explicit TCodePoints(std::string_view Text) : FText(Text) {}
    bool Next(char32_t& Code);

private:
    std::string_view FText;
};

int TextWidth(std::string_view Text);

}
