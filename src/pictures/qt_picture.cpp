/*
 * Paints a world or a controller into a QImage and stores images as PNG. Both kinds share
 * PaintScaled, which prepares the background and the scale and hands a canvas to a drawing
 * callback; the RenderPicture overloads only add the making of the image.
 */
#include "pictures/qt_picture.h"

#include <QBuffer>
#include <QPainter>

#include <string_view>

#include "io/files/file_error.h"
#include "io/files/whole_file.h"
#include "pictures/qt_canvas.h"

namespace {

// On a white background; a picture of another size than the field shows the whole field, lines as wide as the scale.
template <typename TDraw> void PaintScaled(QImage& Picture, QSize Field, TDraw&& Draw)
{
    // A QImage made by size alone has uninitialised pixels, so the fill must come before any
    // drawing.
    Picture.fill(Qt::white);
    QPainter Painter(&Picture);
    // The axes scale separately: a 400 by 400 field in an 800 by 600 picture gets the factors 2
    // and 1.5, so its shape is stretched.
    if (Picture.size() != Field)
        Painter.scale(
            static_cast<double>(Picture.width()) / Field.width(), static_cast<double>(Picture.height()) / Field.height());
    TQtCanvas Canvas(Painter);
    Draw(Canvas);
}

template <typename TShown> QImage Rendered(const TShown& Shown, minebots::View View, int Width, int Height)
{
    QImage Picture(Width, Height, QImage::Format_RGB32);
    PaintPicture(Shown, View, Picture);
    return Picture;
}

}

void PaintPicture(const minebots::World& World, minebots::View View, QImage& Picture)
{
    PaintScaled(Picture, QSize(World.FieldWidth(), World.FieldHeight()), [&](TQtCanvas& Canvas) { World.Draw(Canvas, View); });
}

QImage RenderPicture(const minebots::World& World, minebots::View View, int Width, int Height)
{
    return Rendered(World, View, Width, Height);
}

void PaintPicture(const TController& Controller, minebots::View View, QImage& Picture)
{
    PaintScaled(Picture, QSize(Controller.GetFieldWidth(), Controller.GetFieldHeight()),
        [&](TQtCanvas& Canvas) { DrawWorld(Controller, View, Canvas); });
}

QImage RenderPicture(const TController& Controller, minebots::View View, int Width, int Height)
{
    return Rendered(Controller, View, Width, Height);
}

// The picture is encoded in memory first, so an image that cannot be encoded, such as a null one,
// raises the error before the target is touched.
void WriteImagePng(const QImage& Image, const std::filesystem::path& Path)
{
    QBuffer Png;
    Png.open(QIODevice::WriteOnly);
    if (!Image.save(&Png, "PNG"))
        RaiseWriteError(Path, "the picture cannot be encoded as PNG");
    WriteWholeFile(Path, std::string_view(Png.data().constData(), static_cast<size_t>(Png.data().size())));
}
