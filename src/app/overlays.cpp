#include "app/overlays.h"

#include <QFontMetrics>

namespace {

constexpr int Margin = 5;

void PaintStatus(QPainter& Painter, const std::string& Status, QSize Field)
{
    const QString Text = QString::fromStdString(Status);
    const QFontMetrics Metrics(Painter.font());
    const QRect Box(
        Field.width() - Margin - Metrics.horizontalAdvance(Text) - 6, 1, Metrics.horizontalAdvance(Text) + 6, Metrics.height());
    Painter.fillRect(Box, QColor(235, 235, 235));
    Painter.setPen(QColor(60, 60, 60));
    Painter.drawText(Box, Qt::AlignCenter, Text);
}

void PaintHint(QPainter& Painter, double Opacity, QSize Field)
{
    const QFontMetrics Metrics(Painter.font());
    const int Width = Metrics.horizontalAdvance(StartHint) + 16;
    const QRect Box((Field.width() - Width) / 2, Field.height() - Margin - Metrics.height() - 6, Width, Metrics.height() + 6);
    Painter.setOpacity(Opacity);
    Painter.fillRect(Box, QColor(40, 40, 40));
    Painter.setPen(Qt::white);
    Painter.drawText(Box, Qt::AlignCenter, StartHint);
    Painter.setOpacity(1);
}

void PaintHelp(QPainter& Painter, QSize Field)
{
    const QFontMetrics Metrics(Painter.font());
    const int Line = Metrics.height() + 4;
    int KeysWidth = 0;
    int ActionsWidth = 0;
    for (const TKeyHelp& Key : KeyHelp) {
        KeysWidth = std::max(KeysWidth, Metrics.horizontalAdvance(Key.Keys));
        ActionsWidth = std::max(ActionsWidth, Metrics.horizontalAdvance(Key.Action));
    }
    const int Width = std::min(KeysWidth + ActionsWidth + 3 * 12, Field.width() - 2 * Margin);
    const QRect Box((Field.width() - Width) / 2, 60, Width, Line * (static_cast<int>(std::size(KeyHelp)) + 1) + 20);
    Painter.fillRect(Box, QColor(255, 255, 255, 235));
    Painter.setPen(QColor(60, 60, 60));
    Painter.drawRect(Box.adjusted(0, 0, -1, -1));
    const QFont Normal = Painter.font();
    QFont Bold = Normal;
    Bold.setBold(true);
    Painter.setFont(Bold);
    Painter.drawText(Box.left() + 12, Box.top() + 10 + Metrics.ascent(), "Keys");
    Painter.setFont(Normal);
    int Y = Box.top() + 10 + Line;
    for (const TKeyHelp& Key : KeyHelp) {
        Painter.drawText(Box.left() + 12, Y + Metrics.ascent(), Key.Keys);
        Painter.drawText(Box.left() + 24 + KeysWidth, Y + Metrics.ascent(), Key.Action);
        Y += Line;
    }
}

void PaintRing(QPainter& Painter, QPointF Centre)
{
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(QPen(QColor(255, 140, 0), 2));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawEllipse(Centre, 14, 14);
    Painter.setRenderHint(QPainter::Antialiasing, false);
}

}

void PaintOverlays(QPainter& Painter, const TOverlays& Overlays, QSize Field)
{
    if (Overlays.Ring)
        PaintRing(Painter, *Overlays.Ring);
    PaintStatus(Painter, Overlays.Status, Field);
    if (Overlays.HintOpacity > 0)
        PaintHint(Painter, Overlays.HintOpacity, Field);
    if (Overlays.Help)
        PaintHelp(Painter, Field);
}
