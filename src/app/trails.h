#pragma once

#include <QPainter>
#include <QPointF>

#include <deque>
#include <vector>

#include "core/simulation/controller.h"

// Where every sweeper was in the last frames, drawn as traces that fade with age: a still
// picture then shows whether the sweepers spin on the spot or run straight at the mines.
class TTrails {
public:
    static constexpr size_t Frames = 90;

    void Clear();
    // Called after every frame; a new generation starts the traces anew, at the new places.
    void Record(const TController& Controller);
    // In field coordinates, under the sweepers' colours: red for the elite, grey for the others.
    void Paint(QPainter& Painter, const TController& Controller) const;

private:
    std::deque<std::vector<QPointF>> FPositions; // oldest first, one entry a sweeper
    int32_t FGeneration = -1;
};
