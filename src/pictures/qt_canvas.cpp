/*
 * Draws text, lines and circles through a borrowed QPainter. The canvas keeps its own line
 * position, pen colour and pen width; the two pen setters each rebuild the whole pen from both
 * values, so neither undoes the other, while text and circles put the line pen back when done.
 */
#include "pictures/qt_canvas.h"

#include <QFontMetrics>

TQtCanvas::TQtCanvas(QPainter& Painter) : FPainter(Painter)
{
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, false);
}

void TQtCanvas::SetFontBold()
{
    QFont Font = FPainter.font();
    Font.setBold(true);
    FPainter.setFont(Font);
}

void TQtCanvas::TextOut(int X, int Y, const std::string& Text)
{
    const QString String = QString::fromStdString(Text);
    const QFontMetrics Metrics(FPainter.font());
    FPainter.fillRect(X, Y, Metrics.horizontalAdvance(String), Metrics.height(), Qt::white);
    // Text has a colour of its own; the pen keeps the lines' colour.
    const QPen LinePen = FPainter.pen();
    FPainter.setPen(Qt::black);
    // drawText takes the baseline, while Y is the top of the filled box: with Y 10 and an ascent
    // of 12 the baseline is at 22.
    FPainter.drawText(X, Y + Metrics.ascent(), String);
    FPainter.setPen(LinePen);
}

void TQtCanvas::SetPenColor(minebots::Color Color)
{
    FPenColor = QColor(Color.Red, Color.Green, Color.Blue);
    FPainter.setPen(QPen(FPenColor, FPenWidth));
}

void TQtCanvas::SetPenWidth(int Width)
{
    FPenWidth = Width;
    FPainter.setPen(QPen(FPenColor, FPenWidth));
}

void TQtCanvas::Circle(int X, int Y, int Radius, minebots::Color Fill)
{
    const QPen LinePen = FPainter.pen();
    // The outline stays one unit wide whatever FPenWidth is.
    FPainter.setPen(QPen(FPenColor, 1));
    FPainter.setBrush(QColor(Fill.Red, Fill.Green, Fill.Blue));
    FPainter.drawEllipse(QPoint(X, Y), Radius, Radius);
    FPainter.setBrush(Qt::NoBrush);
    FPainter.setPen(LinePen);
}

void TQtCanvas::MoveTo(int X, int Y)
{
    FPen = QPoint(X, Y);
}

void TQtCanvas::LineTo(int X, int Y)
{
    const QPoint To(X, Y);
    FPainter.drawLine(FPen, To);
    // The end becomes the next start, so calls in a row draw a connected path.
    FPen = To;
}
