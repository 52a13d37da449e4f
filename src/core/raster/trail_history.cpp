/*
 * Keeps the sweepers' places over the last frames and draws them as line segments between
 * neighbouring frames. Draw shows nothing until Record has seen the controller's present
 * generation.
 */
#include "core/raster/trail_history.h"

#include <algorithm>
#include <cmath>

#include "core/simulation/drawing.h"

void TTrailHistory::Record(const TController& Controller)
{
    if (Controller.GetGenerations() != FGeneration)
        FPositions.clear();
    FGeneration = Controller.GetGenerations();
    std::vector<TSVector2D>& Now = FPositions.emplace_back();
    Now.reserve(Controller.GetSweepers().size());
    for (const TMinesweeper& Sweeper : Controller.GetSweepers())
        Now.push_back(Sweeper.Position);
    // Dropping the oldest after adding the newest leaves at most 90 places, hence 89 segments a
    // sweeper.
    if (FPositions.size() > Frames)
        FPositions.pop_front();
}

void TTrailHistory::Draw(const TController& Controller, TRaster& Raster) const
{
    if (FGeneration != Controller.GetGenerations())
        return;
    // A step across the wrap-around edge is no line across the field.
    const double Jump = std::min(Controller.GetFieldWidth(), Controller.GetFieldHeight()) / 2.0;
    // Sweepers are told apart by index alone: the elite must come first in the controller's list.
    const size_t Elite = static_cast<size_t>(Controller.EliteSweepers());
    for (size_t Frame = 1; Frame < FPositions.size(); ++Frame) {
        // Frame is below the size, so Step stays under TrailSteps: of 90 places, frames 1 to 17
        // give 0 and frame 89 gives 445 / 90 = 4.
        const int Step = static_cast<int>(Frame * TrailSteps / FPositions.size());
        const std::vector<TSVector2D>& From = FPositions[Frame - 1];
        const std::vector<TSVector2D>& To = FPositions[Frame];
        for (size_t i = 0; i < std::min(From.size(), To.size()); ++i) {
            if (std::abs(To[i].X - From[i].X) > Jump || std::abs(To[i].Y - From[i].Y) > Jump)
                continue;
            Raster.Line({ToPixel(From[i].X), ToPixel(From[i].Y)}, {ToPixel(To[i].X), ToPixel(To[i].Y)}, 1,
                static_cast<TInk>((i < Elite ? EliteTrail : BredTrail) + Step));
        }
    }
}
