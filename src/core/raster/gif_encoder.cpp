/*
 * Writes an animated GIF into one growing string: the constructor adds the header, the palette and
 * the loop extension, AddFrame adds a whole LZW-compressed image, and Finish adds the trailer.
 * Codes pass through a bit buffer into blocks of at most 255 bytes, which are then copied to the
 * string behind their length.
 */
#include "core/raster/gif_encoder.h"

#include <algorithm>

#include "core/raster/palette.h"

namespace {

// Sixteen colours: codes of 4 bits, then the clear code and the end code.
constexpr int ColourBits = 4;
constexpr uint32_t ClearCode = 1u << ColourBits;
constexpr uint32_t EndCode = ClearCode + 1;
constexpr uint32_t LastCode = 4095;
// The header announces a table of exactly this many colours, so a palette of another size would
// shift all that follows it.
static_assert(Palette.size() == 1u << ColourBits);

// Low byte first, as GIF stores its numbers: 400 is written as 0x90 0x01.
void AppendWord(std::string& Bytes, int Value)
{
    Bytes += static_cast<char>(Value & 0xff);
    Bytes += static_cast<char>((Value >> 8) & 0xff);
}

}

// FNext has a slot for every pair of code and colour: 4096 * 16 = 65536 entries.
TGifEncoder::TGifEncoder(int Width, int Height, int DelayHundredths)
    : FWidth(Width), FHeight(Height), FDelay(DelayHundredths), FNext((LastCode + 1) << ColourBits)
{
    FBytes = "GIF89a";
    AppendWord(FBytes, Width);
    AppendWord(FBytes, Height);
    // A global colour table of 2^4 entries, colour resolution 8 bits.
    FBytes += static_cast<char>(0x80 | 0x70 | (ColourBits - 1));
    FBytes += '\0'; // background: the first colour
    FBytes += '\0'; // square pixels
    for (const minebots::Color& Color : Palette)
        FBytes.append({static_cast<char>(Color.Red), static_cast<char>(Color.Green), static_cast<char>(Color.Blue)});
    // Loop forever.
    FBytes.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
}

void TGifEncoder::AddFrame(std::span<const uint8_t> Pixels)
{
    // Each frame replaces the whole picture and stays until the next.
    FBytes.append("\x21\xf9\x04\x04", 4);
    AppendWord(FBytes, FDelay);
    FBytes.append("\x00\x00", 2);
    FBytes += '\x2c';
    AppendWord(FBytes, 0);
    AppendWord(FBytes, 0);
    AppendWord(FBytes, FWidth);
    AppendWord(FBytes, FHeight);
    FBytes += '\0';
    FBytes += static_cast<char>(ColourBits);

    // Empties the table and returns to codes of 5 bits, which a decoder does when it reads the
    // clear code.
    const auto Restart = [&] {
        std::fill(FNext.begin(), FNext.end(), 0);
        FCodeSize = ColourBits + 1;
    };
    Restart();
    WriteCode(ClearCode);
    uint32_t Next = EndCode;
    // The picture must have at least one pixel.
    uint32_t Prefix = Pixels[0];
    for (size_t i = 1; i < Pixels.size(); ++i) {
        const uint32_t Index = Pixels[i];
        // 0 can mean "none yet" because the codes added to the table start at 18, after the end
        // code.
        const uint16_t Longer = FNext[(Prefix << ColourBits) | Index];
        if (Longer != 0) {
            Prefix = Longer;
            continue;
        }
        WriteCode(Prefix);
        FNext[(Prefix << ColourBits) | Index] = static_cast<uint16_t>(++Next);
        // Codes grow by a bit as soon as the newest no longer fits: adding code 32 turns 5 bits
        // into 6. The decoder widens at the same point, so moving this test would garble the rest
        // of the frame.
        if (Next >= (1u << FCodeSize))
            ++FCodeSize;
        // The clear code still goes out at the full 12 bits, so it has to be written before
        // Restart narrows the codes.
        if (Next == LastCode) {
            WriteCode(ClearCode);
            Restart();
            Next = EndCode;
        }
        Prefix = Index;
    }
    // The run being matched when the pixels end has not been written yet.
    WriteCode(Prefix);
    WriteCode(EndCode);
    FlushBits();
    EndBlock();
    FBytes += '\0';
}

// Moves the bytes out, so it is called once, after the last frame.
std::string TGifEncoder::Finish()
{
    FBytes += '\x3b';
    return std::move(FBytes);
}

void TGifEncoder::WriteCode(uint32_t Code)
{
    // Codes are packed from the lowest bit up. At most 7 bits wait here between calls, so with a
    // code of 12 bits the buffer holds no more than 19 of its 32.
    FBits |= Code << FBitCount;
    FBitCount += FCodeSize;
    while (FBitCount >= 8) {
        FBlock += static_cast<char>(FBits & 0xff);
        FBits >>= 8;
        FBitCount -= 8;
        if (FBlock.size() == 255)
            EndBlock();
    }
}

void TGifEncoder::FlushBits()
{
    if (FBitCount > 0)
        FBlock += static_cast<char>(FBits & 0xff);
    FBits = 0;
    FBitCount = 0;
}

void TGifEncoder::EndBlock()
{
    // A block of length 0 would end the image data, so nothing is written when the last block was
    // just closed at 255 bytes.
    if (FBlock.empty())
        return;
    FBytes += static_cast<char>(FBlock.size());
    FBytes += FBlock;
    FBlock.clear();
}
