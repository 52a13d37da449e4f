#include "core/minefield/mine_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/math/root_order.h"

namespace {

// The farthest a closest mine can be, squared: its square root is exactly 99999.
constexpr double FarthestSquare = 99999.0 * 99999.0;

// Far above the rounding of any distance on the field, so that a ring is never skipped
// whose mine could still round to the best distance.
constexpr double BoundMargin = 1e-6;

int32_t CellIndex(double Scaled, int32_t Cells)
{
    // Mines off the field, and NaN, go to the edge cells; the ring bounds hold for them too.
    if (!(Scaled >= 1))
        return 0;
    if (Scaled >= Cells)
        return Cells - 1;
    return static_cast<int32_t>(Scaled);
}

}

TMineField::TMineField(double Width, double Height, int32_t Count)
    : FSide(static_cast<int32_t>(std::clamp(std::sqrt(std::max(Count, 1) / 2.0), 1.0, 1024.0))),
      FCellWidth(Width / FSide),
      FCellHeight(Height / FSide),
      FFirst(static_cast<size_t>(FSide) * static_cast<size_t>(FSide), -1)
{
    FItems.reserve(static_cast<size_t>(std::max(Count, 0)));
    FNext.reserve(static_cast<size_t>(std::max(Count, 0)));
}

int32_t TMineField::Column(double X) const
{
    return CellIndex(X / FCellWidth, FSide);
}

int32_t TMineField::Row(double Y) const
{
    return CellIndex(Y / FCellHeight, FSide);
}

int32_t& TMineField::CellOf(const TSVector2D& Mine)
{
    return FFirst[static_cast<size_t>(Row(Mine.Y)) * static_cast<size_t>(FSide) + static_cast<size_t>(Column(Mine.X))];
}

void TMineField::Link(int32_t Index)
{
    int32_t* Slot = &CellOf(FItems[static_cast<size_t>(Index)]);
    while (*Slot >= 0 && *Slot < Index)
        Slot = &FNext[static_cast<size_t>(*Slot)];
    FNext[static_cast<size_t>(Index)] = *Slot;
    *Slot = Index;
}

void TMineField::Unlink(int32_t Index)
{
    int32_t* Slot = &CellOf(FItems[static_cast<size_t>(Index)]);
    while (*Slot != Index)
        Slot = &FNext[static_cast<size_t>(*Slot)];
    *Slot = FNext[static_cast<size_t>(Index)];
}

void TMineField::Add(const TSVector2D& Mine)
{
    FItems.push_back(Mine);
    FNext.push_back(-1);
    Link(Count() - 1);
}

void TMineField::Place(int32_t Index, const TSVector2D& Mine)
{
    CheckIndex(Index, Count());
    Unlink(Index);
    FItems[static_cast<size_t>(Index)] = Mine;
    Link(Index);
}

TClosestMine TMineField::ScanClosest(const TSVector2D& Position) const
{
    // Squares are compared as their roots order them; only the closest one's root is taken.
    const auto Nearest = lane_math::ClosestBySquares(Coordinates(), Count(), Position.X, Position.Y, FarthestSquare);
    return {static_cast<int32_t>(Nearest.Found), std::sqrt(Nearest.Least)};
}

TClosestMine TMineField::GridClosest(const TSVector2D& Position) const
{
    int32_t BestIndex = -1;
    double Best = FarthestSquare;
    const auto Visit = [&](int32_t Column, int32_t Row) {
        int32_t Index = FFirst[static_cast<size_t>(Row) * static_cast<size_t>(FSide) + static_cast<size_t>(Column)];
        for (; Index >= 0; Index = FNext[static_cast<size_t>(Index)]) {
            // The scan's and the kernels' square, so that every search agrees bit for bit.
            const double Square = lane_math::SquareTo(Coordinates() + 2 * int64_t{Index}, Position.X, Position.Y);
            // Cells are visited out of index order, so a tie goes to the lower index.
            const bool Closer = lane_math::RootIsLess(Square, Best, Index < BestIndex);
            Best = Closer ? Square : Best;
            BestIndex = Closer ? Index : BestIndex;
        }
    };
    const int32_t Column0 = Column(Position.X);
    const int32_t Row0 = Row(Position.Y);
    for (int32_t Ring = 0;; ++Ring) {
        const int32_t Left = Column0 - Ring, Right = Column0 + Ring, Top = Row0 - Ring, Bottom = Row0 + Ring;
        for (int32_t Column = std::max(Left, 0); Column <= std::min(Right, FSide - 1); ++Column) {
            if (Top >= 0)
                Visit(Column, Top);
            if (Bottom < FSide && Bottom != Top)
                Visit(Column, Bottom);
        }
        for (int32_t Row = std::max(Top + 1, 0); Row <= std::min(Bottom - 1, FSide - 1); ++Row) {
            if (Left >= 0)
                Visit(Left, Row);
            if (Right < FSide && Right != Left)
                Visit(Right, Row);
        }
        // Every mine not yet seen lies beyond one of the square's sides that has cells past it.
        double Unseen = std::numeric_limits<double>::infinity();
        if (Left > 0)
            Unseen = std::min(Unseen, Position.X - Left * FCellWidth);
        if (Right < FSide - 1)
            Unseen = std::min(Unseen, (Right + 1) * FCellWidth - Position.X);
        if (Top > 0)
            Unseen = std::min(Unseen, Position.Y - Top * FCellHeight);
        if (Bottom < FSide - 1)
            Unseen = std::min(Unseen, (Bottom + 1) * FCellHeight - Position.Y);
        const double Distance = std::sqrt(Best);
        if (Unseen == std::numeric_limits<double>::infinity() || Distance + BoundMargin < Unseen)
            return {BestIndex, Distance};
    }
}
