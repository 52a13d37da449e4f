#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/geometry/vector2d.h"
#include "core/raster/raster.h"
#include "core/simulation/controller.h"

// Where every sweeper was in the last frames, drawn as traces in fixed fading steps: a picture
// then shows whether the sweepers spin on the spot or run straight at the mines.
class TTrailHistory {
public:
    static constexpr size_t Frames = 90;

    // Called after every frame; a new generation starts the traces anew, at the new places.
    void Record(const TController& Controller);
    // One pixel wide, red for the elite and grey for the others, the newest darkest.
    void Draw(const TController& Controller, TRaster& Raster) const;

private:
    std::deque<std::vector<TSVector2D>> FPositions; // oldest first, one entry a sweeper
    int32_t FGeneration = -1;
};
