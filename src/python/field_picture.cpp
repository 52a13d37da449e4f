#include "python/field_picture.h"

#include <QCoreApplication>
#include <QPainter>
#include <mutex>

#include "pictures/offscreen_application.h"
#include "pictures/qt_canvas.h"

namespace {

constexpr int FieldSize = 400;

// The world's canvas drawn on by the pictures' own Qt canvas, so that the pixels are theirs.
class TPictureCanvas final : public minebots::Canvas {
public:
    explicit TPictureCanvas(TQtCanvas& Surface) : FSurface(Surface) {}
    void SetFontBold() override { FSurface.SetFontBold(); }
    void TextOut(int X, int Y, const std::string& Text) override { FSurface.TextOut(X, Y, Text); }
    void SetPenColor(minebots::Color Pen) override { FSurface.SetPenColor({Pen.Red, Pen.Green, Pen.Blue}); }
    void MoveTo(int X, int Y) override { FSurface.MoveTo(X, Y); }
    void LineTo(int X, int Y) override { FSurface.LineTo(X, Y); }
    void SetPenWidth(int Width) override { FSurface.SetPenWidth(Width); }
    void Circle(int X, int Y, int Radius, minebots::Color Fill) override
    {
        FSurface.Circle(X, Y, Radius, {Fill.Red, Fill.Green, Fill.Blue});
    }

private:
    TQtCanvas& FSurface;
};

// Qt draws text only within an application: the first picture makes one, unless the process has
// one already. It lives as long as the process, since Python never unloads the module.
void NeedApplication()
{
    static std::once_flag Made;
    std::call_once(Made, [] {
        if (QCoreApplication::instance() == nullptr)
            new TOffscreenApplication();
    });
}

}

QImage FieldPicture(const minebots::World& Shown)
{
    NeedApplication();
    QImage Picture(FieldSize, FieldSize, QImage::Format_RGB32);
    Picture.fill(Qt::white);
    {
        QPainter Painter(&Picture);
        TQtCanvas Qt(Painter);
        TPictureCanvas Surface(Qt);
        Shown.Draw(Surface, minebots::View::Field);
    }
    return Picture.convertToFormat(QImage::Format_RGB888);
}
