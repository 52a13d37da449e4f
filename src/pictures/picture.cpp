#include "pictures/picture.h"

#include <QPainter>

#include "pictures/qt_canvas.h"

void PaintPicture(const TController& Controller, TView View, QImage& Picture)
{
    Picture.fill(Qt::white);
    QPainter Painter(&Picture);
    TQtCanvas Canvas(Painter);
    Render(Controller, View, Canvas);
}

QImage RenderPicture(const TController& Controller, TView View, int Width, int Height)
{
    QImage Picture(Width, Height, QImage::Format_RGB32);
    PaintPicture(Controller, View, Picture);
    return Picture;
}
