#include "pictures/picture.h"

#include <QPainter>

#include "core/simulation/controller.h"
#include "pictures/qt_canvas.h"

void PaintPicture(const TController& Controller, QImage& Picture)
{
    Picture.fill(Qt::white);
    QPainter Painter(&Picture);
    TQtCanvas Canvas(Painter);
    Controller.Render(Canvas);
}

QImage RenderPicture(const TController& Controller, int Width, int Height)
{
    QImage Picture(Width, Height, QImage::Format_RGB32);
    PaintPicture(Controller, Picture);
    return Picture;
}
