/*
 * Keeps a sliding window of sweeper positions and draws it as fading line segments. Record appends
 * one frame's places and drops the oldest beyond the limit; Paint joins each frame to the one
 * before it, so it needs at least two.
 */
#include "app/trails.h"

#include <cmath>
#include <utility>

void TTrails::Clear()
{
    FPositions.clear();
    FGeneration = -1;
}

void TTrails::Record(int32_t Generation, std::vector<QPointF> Places)
{
    if (Generation != FGeneration)
        Clear();
    // Set after Clear, which puts it back to -1.
    FGeneration = Generation;
    FPositions.push_back(std::move(Places));
    if (FPositions.size() > Frames)
        FPositions.pop_front();
}

void TTrails::Paint(QPainter& Painter, int32_t Generation, QSize Field, int32_t Elite) const
{
    if (FPositions.size() < 2 || FGeneration != Generation)
        return;
    // A step across the wrap-around edge is no line across the field.
    const double Jump = std::min(Field.width(), Field.height()) / 2.0;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    for (size_t Frame = 1; Frame < FPositions.size(); ++Frame) {
        // Newer segments are more opaque: with 90 frames kept, Alpha runs from 200 * 1 / 90 = 2 to
        // 200 * 89 / 90 = 197.
        const int Alpha = static_cast<int>(200 * Frame / FPositions.size());
        const QPen Bred(QColor(90, 90, 90, Alpha), 1.5);
        const QPen Copied(QColor(255, 0, 0, Alpha), 1.5);
        const std::vector<QPointF>& From = FPositions[Frame - 1];
        const std::vector<QPointF>& To = FPositions[Frame];
        for (size_t i = 0; i < std::min(From.size(), To.size()); ++i) {
            const QPointF Step = To[i] - From[i];
            if (std::abs(Step.x()) > Jump || std::abs(Step.y()) > Jump)
                continue;
            Painter.setPen(static_cast<int32_t>(i) < Elite ? Copied : Bred);
            Painter.drawLine(From[i], To[i]);
        }
    }
    Painter.restore();
}
