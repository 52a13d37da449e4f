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

// Visits the cells ring by ring outwards from the one of (X, Y), until every mine not yet seen
// lies farther than the root of LeastSquare(), the best so far. Visit(First, Last) takes the
// cells First to Last of a row: a ring's top and bottom rows in one call each.
template <typename TVisit, typename TLeastSquare>
[[gnu::always_inline]] inline double WalkRings(const TMineGrid& Grid, double X, double Y, TVisit Visit, TLeastSquare LeastSquare)
{
    const int32_t Side = Grid.Side;
    const int32_t Column0 = CellIndex(X / Grid.CellWidth, Side);
    const int32_t Row0 = CellIndex(Y / Grid.CellHeight, Side);
    for (int32_t Ring = 0;; ++Ring) {
        const int32_t Left = Column0 - Ring, Right = Column0 + Ring, Top = Row0 - Ring, Bottom = Row0 + Ring;
        const int32_t First = Left < 0 ? 0 : Left;
        const int32_t Last = Right < Side - 1 ? Right : Side - 1;
        if (Top >= 0)
            Visit(Top * Side + First, Top * Side + Last);
        if (Bottom < Side && Bottom != Top)
            Visit(Bottom * Side + First, Bottom * Side + Last);
        for (int32_t Row = Top + 1 < 0 ? 0 : Top + 1; Row <= (Bottom - 1 < Side - 1 ? Bottom - 1 : Side - 1); ++Row) {
            if (Left >= 0)
                Visit(Row * Side + Left, Row * Side + Left);
            if (Right < Side && Right != Left)
                Visit(Row * Side + Right, Row * Side + Right);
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
    const auto Visit = [&](int32_t FirstCell, int32_t LastCell) {
        for (int32_t Cell = FirstCell; Cell <= LastCell; ++Cell)
            for (int32_t Slot = Cell * Grid.Capacity; Slot < Cell * Grid.Capacity + Grid.Count[Cell]; ++Slot) {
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
// alone, the stand-ins' NaN never taken, keeping the two least; only where those lie within the band of each other do the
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
    const double* const MineX = Grid.X;
    const double* const MineY = Grid.Y;
    const double* const MineIndex = Grid.Index;
    const int32_t* const Count = Grid.Count;
    const int32_t Capacity = Grid.Capacity;
    const auto Visit = [&](int32_t FirstCell, int32_t LastCell) {
        for (int32_t Cell = FirstCell; Cell <= LastCell; ++Cell)
            for (int32_t Slot = Cell * Capacity; Slot < Cell * Capacity + Count[Cell]; Slot += lane_math::Width<V>) {
                const V ToMineX = Load(MineX + Slot) - LaneX;
                const V ToMineY = Load(MineY + Slot) - LaneY;
                lane_math::FoldBySquare(Two, ToMineX * ToMineX + ToMineY * ToMineY, Load(MineIndex + Slot));
            }
    };
    const auto LeastSquare = [&] {
        double Least = lane_math::Lane(Two.Best.Least, 0);
        for (int i = 1; i < lane_math::Width<V>; ++i)
            Least = lane_math::Lane(Two.Best.Least, i) < Least ? lane_math::Lane(Two.Best.Least, i) : Least;
        return Least;
    };
    const double Distance = WalkRings(Grid, X, Y, Visit, LeastSquare);
    // The lanes folded into one, the second least taking every lane's least but the closest's.
    lane_math::TTwoLeast<double> One{{FarthestSquare, -1}, FarthestSquare};
    for (int i = 0; i < lane_math::Width<V>; ++i) {
        lane_math::FoldBySquare(One, lane_math::Lane(Two.Best.Least, i), lane_math::Lane(Two.Best.Found, i));
        One.Second = lane_math::Lane(Two.Second, i) < One.Second ? lane_math::Lane(Two.Second, i) : One.Second;
    }
    if (lane_math::RootsMayTie(One.Second, One.Best.Least)) [[unlikely]]
        return ClosestByRoots(Grid, X, Y);
    return {static_cast<int32_t>(One.Best.Found), Distance};
}

}
}
