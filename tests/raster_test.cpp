// The core's own pixels: small pictures drawn by hand, and goldens of whole field pictures.
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/raster/bitmap_font.h"
#include "core/raster/raster.h"
#include "core/raster/world_picture.h"
#include "core/simulation/controller.h"
#include "io/files/png_file.h"
#include "support.h"

namespace {

// One character a pixel: '.' paper, '#' the pen, 'g' a mine's green, then the palette's index in hex.
std::vector<std::string> Art(const TRaster& Raster)
{
    // Rows run top to bottom and characters left to right, so an expected picture in a test reads
    // just as it would look on screen, and Art(Raster)[2] is the third row from the top.
    std::vector<std::string> Rows;
    for (int Y = 0; Y < Raster.Height(); ++Y) {
        std::string& Row = Rows.emplace_back();
        for (int X = 0; X < Raster.Width(); ++X) {
            const TInk Ink = Raster.At(X, Y);
            // The three named inks are tested before the index is used, so their own palette
            // numbers never show as digits. The literal holds sixteen digits, so any other ink has
            // to be below 16.
            Row += Ink == Paper ? '.' : Ink == Pen ? '#' : Ink == MineInk ? 'g' : "0123456789abcdef"[Ink];
        }
    }
    return Rows;
}

// The picture's colours as a PNG file holds them, read back by libpng; empty when it cannot be read.
std::vector<uint8_t> RgbOfPng(const std::filesystem::path& Path)
{
    // libpng's simplified reader wants the struct zeroed and its version set before the first
    // call.
    png_image Image{};
    Image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&Image, Path.c_str()) == 0)
        return {};
    // The format is set after the header is read, because reading the header fills in the file's
    // own format, and before the size is taken, because PNG_IMAGE_SIZE depends on it: three bytes
    // a pixel here, so 8 by 5 pixels need 120 bytes.
    Image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> Pixels(PNG_IMAGE_SIZE(Image));
    // A row stride of 0 means rows packed without gaps, the layout that ExpectGolden compares with
    // Rgb().
    if (png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr) == 0)
        return {};
    return Pixels;
}

}

TEST(RasterTest, ALineTakesBothEndsAndOnePixelAColumn)
{
    TRaster Raster(8, 5);
    // The line falls 2 rows over 5 columns, so the exact heights at x = 1 to 6 are 1, 1.4, 1.8,
    // 2.2, 2.6 and 3, which round to rows 1, 1, 2, 2, 3 and 3.
    Raster.Line({1, 1}, {6, 3}, 1, Pen);
    EXPECT_EQ(Art(Raster), (std::vector<std::string>{
                               "........",
                               ".##.....",
                               "...##...",
                               ".....##.",
                               "........",
                           }));
}

TEST(RasterTest, AWideLineIsASquareMovedAlongIt)
{
    TRaster Raster(8, 6);
    // Width 3 reaches one pixel to each side of the path, so x runs from 0 to 7 and y from 1 to 3.
    Raster.Line({1, 2}, {6, 2}, 3, Pen);
    // Both ends are the same point, which still leaves one square. An even width has no middle
    // pixel: width 2 at (3, 4) covers columns 3 and 4 and rows 4 and 5, growing right and down.
    Raster.Line({3, 4}, {3, 4}, 2, MineInk);
    EXPECT_EQ(Art(Raster), (std::vector<std::string>{
                               "........",
                               "########",
                               "########",
                               "########",
                               "...gg...",
                               "...gg...",
                           }));
}

TEST(RasterTest, ACircleIsFilledWithinAnOutlineOfThePensColour)
{
    TRaster Raster(9, 9);
    TRasterCanvas Canvas(Raster);
    Canvas.SetPenColor(Black);
    // Radius 3 counts from the centre pixel, so the circle spans columns and rows 1 to 7, outline
    // included. The fill colour shows as 'g' since Green becomes MineInk.
    Canvas.Circle(4, 4, 3, Green);
    EXPECT_EQ(Art(Raster), (std::vector<std::string>{
                               ".........",
                               "...###...",
                               "..#ggg#..",
                               ".#ggggg#.",
                               ".#ggggg#.",
                               ".#ggggg#.",
                               "..#ggg#..",
                               "...###...",
                               ".........",
                           }));
}

TEST(RasterTest, APolygonFillsThePixelsWhoseCentresLieInside)
{
    TRaster Raster(8, 7);
    // Corners are points on the grid and a pixel's centre lies half a pixel further in. In row 1
    // the slanted side is crossed at y = 1.5, where x = 7 - 1.2 * 0.5 = 6.4, so the centres 1.5 to
    // 5.5 are inside and five pixels are filled. In row 5 the side is at 1.6 and one pixel is
    // left.
    const TPixel Triangle[] = {{1, 1}, {7, 1}, {1, 6}};
    Raster.FillPolygon(Triangle, Pen);
    const TPixel Square[] = {{5, 4}, {7, 4}, {7, 6}, {5, 6}};
    // An outline is drawn through its corner pixels, unlike a fill, so corners 5 and 7 give three
    // columns with a hole at (6, 5). The last corner is joined to the first, which draws the left
    // side.
    Raster.OutlinePolygon(Square, 1, MineInk);
    EXPECT_EQ(Art(Raster), (std::vector<std::string>{
                               "........",
                               ".#####..",
                               ".####...",
                               ".###....",
                               ".##..ggg",
                               ".#...g.g",
                               ".....ggg",
                           }));
}

TEST(RasterTest, TextIsTheFontsGlyphsOnAWhiteCell)
{
    // The raster starts full of ink so that the white cell shows: two glyphs of 6 pixels from x =
    // 1 cover columns 1 to 12 over all 13 rows, leaving columns 0 and 13 as they were.
    TRaster Raster(14, 13, Pen);
    TRasterCanvas Canvas(Raster);
    Canvas.TextOut(1, 0, "Hi");
    EXPECT_EQ(Art(Raster), (std::vector<std::string>{
                               "#............#",
                               "#............#",
                               "##...#.......#",
                               "##...#...#...#",
                               "##...#.......#",
                               "##...#..##...#",
                               "######...#...#",
                               "##...#...#...#",
                               "##...#...#...#",
                               "##...#...#...#",
                               "##...#..###..#",
                               "#............#",
                               "#............#",
                           }));
    // Bold glyphs are their own, not the medium ones.
    TRaster Bold(6, 13);
    Bold.Text({0, 0}, "H", true, Pen);
    // The same row of the medium H above is "#...#.", so one row is enough to tell the two faces
    // apart.
    EXPECT_EQ(Art(Bold)[2], "##..##");
}

TEST(RasterTest, TextIsReadAsUtf8)
{
    // The middle dot takes two bytes in UTF-8: the text has 17 bytes but 16 characters, and the
    // width must follow the characters.
    EXPECT_EQ(BitmapFont::TextWidth("frame 5 \u00b7 best 3"), 16 * BitmapFont::GlyphWidth);
    TRaster Dot(6, 13), Question(6, 13);
    Dot.Text({0, 0}, "\xff", false, Pen);
    Question.Text({0, 0}, "?", false, Pen);
    EXPECT_EQ(Art(Dot), Art(Question)) << "a byte that starts no sequence shows as ?";
}

TEST(RasterTest, WhatFallsOutsideIsLeftOut)
{
    TRaster Raster(4, 3);
    TRasterCanvas Canvas(Raster);
    Canvas.MoveTo(-5, 1);
    Canvas.LineTo(10, 1);
    // Only the circle's upper left part lands on the raster. It is drawn after the line, so its
    // fill, shown as '3', covers the line's pixels at columns 2 and 3 of row 1.
    Canvas.Circle(3, 2, 2, Red);
    // A point clamped far off by the drawing is no line a billion pixels long.
    Canvas.MoveTo(0, 0);
    // The start (0, 0) lies on the raster, yet the expected picture leaves it paper: the line is
    // dropped whole, not cut to the part that fits.
    Canvas.LineTo(1000000000, -1000000000);
    EXPECT_EQ(Art(Raster), (std::vector<std::string>{
                               "..##",
                               "##33",
                               ".#33",
                           }));
}

TEST(RasterTest, ColoursBecomeTheirNearestInk)
{
    // This also requires the palette's colours to be distinct, as InkOf can give only one index
    // for two equal ones.
    for (size_t i = 0; i < Palette.size(); ++i)
        EXPECT_EQ(InkOf(Palette[i]), i);
    EXPECT_EQ(InkOf({250, 10, 10}), EliteInk);
    EXPECT_EQ(InkOf({0, 0, 200}), CurveInk);
}

// A golden depends on the drawing and on each random number drawn before it, so a change to either
// calls for recording the pictures anew.
class FieldPictureTest : public TSeededTest {
protected:
    // Compared with the golden picture of that name; MINEBOTS_RECORD_GOLDENS=1 writes it anew instead.
    static void ExpectGolden(const TRaster& Picture, const std::string& Name)
    {
        const std::filesystem::path Golden = std::filesystem::path(MINEBOTS_GOLDEN_DIR) / Name;
        // Only the variable's presence is tested, so any value records. The comparison below still
        // runs and reads back the file just written.
        if (std::getenv("MINEBOTS_RECORD_GOLDENS") != nullptr)
            WritePngFile(Picture, Golden);
        // Decoded colours are compared, not file bytes, so another compression of the same picture
        // still matches. A golden that cannot be read gives an empty vector and so counts as
        // different.
        if (RgbOfPng(Golden) == Picture.Rgb())
            return;
        const std::filesystem::path Drawn = std::filesystem::temp_directory_path() / Name;
        WritePngFile(Picture, Drawn);
        // This failure does not end the test, so a second picture in the same test is still
        // compared.
        ADD_FAILURE() << Name << " differs from the picture drawn now, written to " << Drawn.string();
    }

    void RunGenerations(TController& Controller, int Generations, TTrailHistory* Trails = nullptr)
    {
        // Generations is the count to reach, not how many more to run: a controller already there
        // is not updated. Trails are recorded after each update, so the history misses no frame.
        while (Controller.GetGenerations() < Generations) {
            Controller.Update();
            if (Trails != nullptr)
                Trails->Record(Controller);
        }
    }
};

TEST_F(FieldPictureTest, TheFieldAndTheGraphAfterTwoGenerations)
{
    TController Controller(Settings, Random);
    RunGenerations(Controller, 2);
    ExpectGolden(DrawPicture(Controller, {minebots::View::Field}), "field_seed_1_generation_2.png");
    ExpectGolden(DrawPicture(Controller, {minebots::View::Graph}), "graph_seed_1_generation_2.png");
}

TEST_F(FieldPictureTest, TrailsLegendAndCaptionWithinAGeneration)
{
    TController Controller(Settings, Random);
    TTrailHistory Trails;
    RunGenerations(Controller, 1, &Trails);
    // RunGenerations has already recorded the first generation, so the history holds a change of
    // generation before these 150 frames.
    for (int Frame = 0; Frame < 150; ++Frame) {
        Controller.Update();
        Trails.Record(Controller);
    }
    ExpectGolden(
        DrawPicture(Controller, {minebots::View::Field, true, true}, &Trails), "field_seed_1_generation_1_frame_150.png");
    ExpectGolden(DrawPicture(Controller, {minebots::View::Graph, true, true}), "graph_seed_1_generation_1_legend.png");
}
