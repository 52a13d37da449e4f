#include "pictures/picture.h"

#include <QPainter>

#include "pictures/qt_canvas.h"

void PaintPicture(const TController& Controller, TView View, QImage& Picture)
{
    Picture.fill(Qt::white);
    QPainter Painter(&Picture);
    // A picture of another size shows the whole field, lines as wide as the scale.
    if (Picture.size() != QSize(Controller.FieldWidth, Controller.FieldHeight))
        Painter.scale(static_cast<double>(Picture.width()) / Controller.FieldWidth,
            static_cast<double>(Picture.height()) / Controller.FieldHeight);
    TQtCanvas Canvas(Painter);
    Render(Controller, View, Canvas);
}

QImage RenderPicture(const TController& Controller, TView View, int Width, int Height)
{
    QImage Picture(Width, Height, QImage::Format_RGB32);
    PaintPicture(Controller, View, Picture);
    return Picture;
}
