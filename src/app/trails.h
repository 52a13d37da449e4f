#pragma once

#include <QPainter>
#include <QPointF>
#include <QSize>

#include <cstdint>
#include <deque>
#include <vector>

// Where every sweeper was in the last frames, drawn as traces that fade with age: a still
// picture then shows whether the sweepers spin on the spot or run straight at the mines.
class TTrails {
public:
    static constexpr size_t Frames = 90;

    void Clear();
    // Called after every frame with every sweeper's place; a new generation starts the traces anew, at the new places.
    void Record(int32_t Generation, std::vector<QPointF> Places);
    // In field coordinates, under the sweepers' colours: red for the Elite first sweepers, grey for the
    // others. Nothing of another generation than the one shown.
    void Paint(QPainter& Painter, int32_t Generation, QSize Field, int32_t Elite) const;

private:
    std::deque<std::vector<QPointF>> FPositions; // oldest first, one entry a sweeper
    int32_t FGeneration = -1;
};
