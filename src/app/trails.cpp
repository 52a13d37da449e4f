/*
 * Keeps the sweepers' positions of recent frames and draws them as fading lines. Record appends
 * one row a frame and drops the oldest beyond Frames; Paint joins neighbouring rows by sweeper
 * index.
 */
#include "app/trails.h"

#include <cmath>

void TTrails::Clear()
{
    FPositions.clear();
    FGeneration = -1;
}

void TTrails::Record(const TController& Controller)
{
    if (Controller.Generations != FGeneration)
        Clear();
    FGeneration = Controller.Generations;
    std::vector<QPointF>& Now = FPositions.emplace_back();
    Now.reserve(Controller.Sweepers.size());
    for (const TMinesweeper& Sweeper : Controller.Sweepers)
        Now.emplace_back(Sweeper.Position.X, Sweeper.Position.Y);
    if (FPositions.size() > Frames)
        FPositions.pop_front();
}

void TTrails::Paint(QPainter& Painter, const TController& Controller) const
{
    // One row makes no line, and rows of another generation would belong to other sweepers.
    if (FPositions.size() < 2 || FGeneration != Controller.Generations)
        return;
    // A step across the wrap-around edge is no line across the field.
    const double Jump = std::min(Controller.FieldWidth, Controller.FieldHeight) / 2.0;
    const int32_t Elite = Controller.EliteSweepers();
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    for (size_t Frame = 1; Frame < FPositions.size(); ++Frame) {
        // Older steps are fainter: with 90 rows the first gets 200 * 1 / 90 = 2 and the last 200 *
        // 89 / 90 = 197.
        const int Alpha = static_cast<int>(200 * Frame / FPositions.size());
        const QPen Bred(QColor(90, 90, 90, Alpha), 1.5);
        const QPen Copied(QColor(255, 0, 0, Alpha), 1.5);
        const std::vector<QPointF>& From = FPositions[Frame - 1];
        const std::vector<QPointF>& To = FPositions[Frame];
        for (size_t i = 0; i < std::min(From.size(), To.size()); ++i) {
            const QPointF Step = To[i] - From[i];
            // In a field of 400 by 300 Jump is 150, so a step of 390 is left out.
            if (std::abs(Step.x()) > Jump || std::abs(Step.y()) > Jump)
                continue;
            Painter.setPen(static_cast<int32_t>(i) < Elite ? Copied : Bred);
            Painter.drawLine(From[i], To[i]);
        }
    }
    Painter.restore();
}
