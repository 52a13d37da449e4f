#pragma once

// The grid's search for the closest mine, written once for any lane width: the lanes hold
// mines of one cell, for one sweeper. Everything here has internal linkage, so that each kernel
// compiles its own copy for its own CPU.
#include <cstdint>

#include "core/math/root_order.h"
#include "core/minefield/mine_grid.h"

namespace {
namespace grid_search {

// The farthest a closest mine can be, squared: its square root is exactly 99999.
inline constexpr double FarthestSquare = 99999.0 * 99999.0;

// Far above the rounding of any distance on the field, so that a ring is never skipped
// whose mine could still round to the best distance.
inline constexpr double BoundMargin = 1e-6;

inline int32_t CellIndex(double Scaled, int32_t Cells)
{
    // Mines off the field, and NaN, go to the edge cells; the ring bounds hold for them too.
    if (!(Scaled >= 1))
        return 0;
    if (Scaled >= Cells)
        return Cells - 1;
    return static_cast<int32_t>(Scaled);
}

// Visits the cells ring by ring outwards from the one of (X, Y), Visit(Cell) each, until
// every mine not yet seen lies farther than the root of LeastSquare(), the best so far.
template <typename TVisit, typename TLeastSquare>
[[gnu::always_inline]] inline double WalkRings(const TMineGrid& Grid, double X, double Y, TVisit Visit, TLeastSquare LeastSquare)
{
    const int32_t Side = Grid.Side;
    const int32_t Column0 = CellIndex(X / Grid.CellWidth, Side);
    const int32_t Row0 = CellIndex(Y / Grid.CellHeight, Side);
    for (int32_t Ring = 0;; ++Ring) {
        const int32_t Left = Column0 - Ring, Right = Column0 + Ring, Top = Row0 - Ring, Bottom = Row0 + Ring;
        for (int32_t Column = Left < 0 ? 0 : Left; Column <= (Right < Side - 1 ? Right : Side - 1); ++Column) {
            if (Top >= 0)
                Visit(Top * Side + Column);
            if (Bottom < Side && Bottom != Top)
                Visit(Bottom * Side + Column);
        }
        for (int32_t Row = Top + 1 < 0 ? 0 : Top + 1; Row <= (Bottom - 1 < Side - 1 ? Bottom - 1 : Side - 1); ++Row) {
            if (Left >= 0)
                Visit(Row * Side + Left);
            if (Right < Side && Right != Left)
                Visit(Row * Side + Right);
        }
        // Every mine not yet seen lies beyond one of the square's sides that has cells past it.
        double Unseen = __builtin_inf();
        const auto Nearer = [&](double Gap) { Unseen = Gap < Unseen ? Gap : Unseen; };
        if (Left > 0)
            Nearer(X - Left * Grid.CellWidth);
        if (Right < Side - 1)
            Nearer((Right + 1) * Grid.CellWidth - X);
        if (Top > 0)
            Nearer(Y - Top * Grid.CellHeight);
        if (Bottom < Side - 1)
            Nearer((Bottom + 1) * Grid.CellHeight - Y);
        const double Distance = __builtin_sqrt(LeastSquare());
        if (Unseen == __builtin_inf() || Distance + BoundMargin < Unseen)
            return Distance;
    }
}

// Mine by mine, each square against the best's by their roots; cells come out of index order,
// so a tie goes to the lower index.
inline TClosestMine ClosestByRoots(const TMineGrid& Grid, double X, double Y)
{
    int32_t BestIndex = -1;
    double Best = FarthestSquare;
    const auto Visit = [&](int32_t Cell) {
        const int32_t First = Cell * Grid.Capacity;
        for (int32_t Slot = First; Slot < First + Grid.Count[Cell]; ++Slot) {
            const double Point[2] = {Grid.Y[Slot], Grid.X[Slot]};
            const double Square = lane_math::SquareTo(Point, X, Y);
            const auto Index = static_cast<int32_t>(Grid.Index[Slot]);
            const bool Closer = lane_math::RootIsLess(Square, Best, Index < BestIndex);
            Best = Closer ? Square : Best;
            BestIndex = Closer ? Index : BestIndex;
        }
    };
    const double Distance = WalkRings(Grid, X, Y, Visit, [&] { return Best; });
    return {BestIndex, Distance};
}

// The closest mine to (X, Y), the first by index of equal roots. The lanes compare squares
// alone, keeping the two least; only where those lie within the band of each other do the
// roots decide, mine by mine.
template <typename V> TClosestMine Closest(const TMineGrid& Grid, double X, double Y)
{
    using lane_math::Splat;
    const V LaneX = Splat<V>(X);
    const V LaneY = Splat<V>(Y);
    lane_math::TTwoLeast<V> Two{{Splat<V>(FarthestSquare), Splat<V>(-1)}, Splat<V>(FarthestSquare)};
    const auto Load = [](const double* Values) {
        V Vector;
        __builtin_memcpy(&Vector, Values, sizeof Vector);
        return Vector;
    };
    const auto Visit = [&](int32_t Cell) {
        const int32_t First = Cell * Grid.Capacity;
        for (int32_t Slot = First; Slot < First + Grid.Count[Cell]; Slot += lane_math::Width<V>) {
            const V ToMineX = Load(Grid.X + Slot) - LaneX;
            const V ToMineY = Load(Grid.Y + Slot) - LaneY;
            lane_math::FoldBySquare(Two, ToMineX * ToMineX + ToMineY * ToMineY, Load(Grid.Index + Slot));
        }
    };
    // The lanes folded into one, the second least taking every lane's least but the closest's.
    lane_math::TTwoLeast<double> One{{FarthestSquare, -1}, FarthestSquare};
    const auto Fold = [&] {
        One = {{FarthestSquare, -1}, FarthestSquare};
        for (int i = 0; i < lane_math::Width<V>; ++i) {
            lane_math::FoldBySquare(One, lane_math::Lane(Two.Best.Least, i), lane_math::Lane(Two.Best.Found, i));
            One.Second = lane_math::Lane(Two.Second, i) < One.Second ? lane_math::Lane(Two.Second, i) : One.Second;
        }
        return One.Best.Least;
    };
    const double Distance = WalkRings(Grid, X, Y, Visit, Fold);
    if (lane_math::RootsMayTie(One.Second, One.Best.Least)) [[unlikely]]
        return ClosestByRoots(Grid, X, Y);
    return {static_cast<int32_t>(One.Best.Found), Distance};
}

}
}
