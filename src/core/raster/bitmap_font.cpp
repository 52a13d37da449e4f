/*
 * Picks glyph rows from the embedded tables by code point, and splits UTF-8 text into code points
 * to measure its width.
 */
#include "core/raster/bitmap_font.h"

namespace BitmapFont {

namespace {

#include "core/raster/font_glyphs.inc"

// The glyphs hold ASCII 32 to 126, then Latin-1 160 to 255.
int IndexOf(char32_t Code)
{
    if (Code >= 32 && Code <= 126)
        return static_cast<int>(Code - 32);
    // Latin-1 follows the 95 ASCII glyphs: 160 maps to 95 and 255 to 190.
    if (Code >= 160 && Code <= 255)
        return static_cast<int>(Code - 160 + 95);
    return '?' - 32;
}

}

std::span<const uint8_t, GlyphHeight> Glyph(char32_t Code, bool Bold)
{
    return std::span<const uint8_t, GlyphHeight>((Bold ? BoldGlyphs : MediumGlyphs)[IndexOf(Code)]);
}

bool TCodePoints::Next(char32_t& Code)
{
    if (FText.empty())
        return false;
    const auto Lead = static_cast<unsigned char>(FText[0]);
    const size_t Length = Lead < 0x80 ? 1 : (Lead >> 5) == 6 ? 2 : (Lead >> 4) == 14 ? 3 : (Lead >> 3) == 30 ? 4 : 0;
    // A stray or cut-off lead byte is consumed alone, so the walk always advances and ends.
    if (Length == 0 || Length > FText.size()) {
        Code = 0xfffd;
        FText.remove_prefix(1);
        return true;
    }
    // The mask keeps the lead's payload bits: C3 A9 gives 3, then 3 * 64 + 41 = 233.
    Code = Length == 1 ? Lead : Lead & (0x7f >> Length);
    for (size_t i = 1; i < Length; ++i)
        Code = (Code << 6) | (static_cast<unsigned char>(FText[i]) & 0x3f);
    FText.remove_prefix(Length);
    return true;
}

int TextWidth(std::string_view Text)
{
    int Width = 0;
    char32_t Code;
    for (TCodePoints Codes(Text); Codes.Next(Code);)
        Width += GlyphWidth;
    return Width;
}

}
