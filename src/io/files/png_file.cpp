/*
 * Encodes a raster as a palette PNG in memory and writes the file only after the encoding has
 * succeeded. Encode drives libpng, which passes its output piece by piece to Append, and
 * WritePngFile hands the finished bytes to WriteWholeFile.
 */
#include "io/files/png_file.h"

#include <png.h>

#include <string>

#include "io/files/file_error.h"
#include "io/files/whole_file.h"

namespace {

void Append(png_structp Png, png_bytep Data, size_t Length)
{
    static_cast<std::string*>(png_get_io_ptr(Png))->append(reinterpret_cast<const char*>(Data), Length);
}

// libpng reports an error by a long jump: nothing here has a destructor to skip.
bool Encode(const TRaster& Picture, std::string& Bytes)
{
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = Png == nullptr ? nullptr : png_create_info_struct(Png);
    // A later libpng error returns to this setjmp with a nonzero value, so one branch cleans up
    // for both a failed allocation and a failed encoding. Png and Info do not change in between,
    // so their values still hold after the jump.
    if (Info == nullptr || setjmp(png_jmpbuf(Png))) {
        png_destroy_write_struct(&Png, &Info);
        return false;
    }
    png_set_write_fn(Png, &Bytes, &Append, nullptr);
    png_set_IHDR(Png, Info, static_cast<png_uint_32>(Picture.Width()), static_cast<png_uint_32>(Picture.Height()), 8,
        PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color Colors[Palette.size()];
    for (size_t i = 0; i < Palette.size(); ++i)
        Colors[i] = {Palette[i].Red, Palette[i].Green, Palette[i].Blue};
    png_set_PLTE(Png, Info, Colors, static_cast<int>(Palette.size()));
    png_write_info(Png, Info);
    // Rows lie one after another at one byte per pixel: with a width of 320, row 2 starts at byte
    // 640.
    for (int Row = 0; Row < Picture.Height(); ++Row)
        png_write_row(Png, Picture.Pixels().data() + static_cast<size_t>(Row) * static_cast<size_t>(Picture.Width()));
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    return true;
}

}

void WritePngFile(const TRaster& Picture, const std::filesystem::path& Path)
{
    std::string Bytes;
    if (!Encode(Picture, Bytes))
        RaiseWriteError(Path, "the picture cannot be encoded as PNG");
    WriteWholeFile(Path, Bytes);
}
