/*
 * Keeps the mines in index order and, beside them, in a grid of cells with equally many slots
 * each, and finds the closest mine by either. Add and Place change both through Insert and Remove,
 * which keep slots, cell counts and each mine's recorded slot in step. When a cell is full, Grow
 * rebuilds the whole grid with twice the slots.
 */
#include "core/minefield/mine_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/minefield/grid_search.h"

namespace {

// About 2 mines to a cell, but no cell narrower than this: sweepers clear the mines around
// them, and a search that meets ring after ring of empty cells spends its time on the rings.
constexpr double MinesPerCell = 2;
constexpr double NarrowestCell = 6;
// Room for a cell's mines: few cells ever need more.
constexpr int32_t FirstCapacity = 8;

// With 300 mines on a 400 x 400 field, the mines ask for sqrt(150) = 12.2 cells and the width
// allows 66.7, so the side is 12.
int32_t CellsAlongEachEdge(double Width, double Height, int32_t Count)
{
    const double ByMines = std::sqrt(std::max(Count, 1) / MinesPerCell);
    const double ByWidth = std::min(Width, Height) / NarrowestCell;
    return static_cast<int32_t>(std::clamp(std::min(ByMines, ByWidth), 1.0, 1024.0));
}

}

TMineField::TMineField(double Width, double Height, int32_t Count)
    : FSide(CellsAlongEachEdge(Width, Height, Count)),
      FCellWidth(Width / FSide),
      FCellHeight(Height / FSide),
      FCapacity(FirstCapacity / 2),
      FCellCount(static_cast<size_t>(FSide) * static_cast<size_t>(FSide), 0)
{
    FItems.reserve(static_cast<size_t>(std::max(Count, 0)));
    FSlotOf.reserve(static_cast<size_t>(std::max(Count, 0)));
    // The capacity starts at half, so this doubling brings it to 8 and allocates the slots; -1
    // leaves out no mine.
    Grow(-1);
}

int32_t TMineField::CellOf(const TSVector2D& Mine) const
{
    return grid_search::CellIndex(Mine.Y / FCellHeight, FSide) * FSide + grid_search::CellIndex(Mine.X / FCellWidth, FSide);
}

void TMineField::Insert(int32_t Index)
{
    const TSVector2D& Mine = FItems[static_cast<size_t>(Index)];
    const auto Cell = static_cast<size_t>(CellOf(Mine));
    // Grow leaves this mine out, as it goes in just below. The slot is worked out afterwards
    // because the capacity has changed.
    if (FCellCount[Cell] == FCapacity)
        Grow(Index);
    const size_t Slot = Cell * static_cast<size_t>(FCapacity) + static_cast<size_t>(FCellCount[Cell]++);
    FSlotX[Slot] = Mine.X;
    FSlotY[Slot] = Mine.Y;
    FSlotIndex[Slot] = Index;
    FSlotOf[static_cast<size_t>(Index)] = static_cast<int32_t>(Slot);
}

void TMineField::Remove(int32_t Index)
{
    const auto Slot = static_cast<size_t>(FSlotOf[static_cast<size_t>(Index)]);
    // With 8 slots a cell, slot 17 is in cell 2; if that holds 3 mines, the one in slot 18 moves
    // to 17. A mine that is itself the last is copied onto itself.
    const size_t Cell = Slot / static_cast<size_t>(FCapacity);
    const size_t Last = Cell * static_cast<size_t>(FCapacity) + static_cast<size_t>(--FCellCount[Cell]);
    FSlotX[Slot] = FSlotX[Last];
    FSlotY[Slot] = FSlotY[Last];
    FSlotIndex[Slot] = FSlotIndex[Last];
    FSlotOf[static_cast<size_t>(FSlotIndex[Slot])] = static_cast<int32_t>(Slot);
    FSlotX[Last] = FSlotY[Last] = std::numeric_limits<double>::quiet_NaN();
    FSlotIndex[Last] = -1;
}

void TMineField::Grow(int32_t Index)
{
    FCapacity *= 2;
    const size_t Slots = FCellCount.size() * static_cast<size_t>(FCapacity);
    FSlotX.assign(Slots, std::numeric_limits<double>::quiet_NaN());
    FSlotY.assign(Slots, std::numeric_limits<double>::quiet_NaN());
    FSlotIndex.assign(Slots, -1);
    // No cell held more than half the new capacity, so the Inserts below never call Grow again.
    std::fill(FCellCount.begin(), FCellCount.end(), 0);
    for (int32_t Other = 0; Other < Count(); ++Other)
        if (Other != Index)
            Insert(Other);
}

void TMineField::Add(const TSVector2D& Mine)
{
    FItems.push_back(Mine);
    FSlotOf.push_back(-1);
    Insert(Count() - 1);
}

void TMineField::Place(int32_t Index, const TSVector2D& Mine)
{
    CheckIndex(Index, Count());
    Remove(Index);
    FItems[static_cast<size_t>(Index)] = Mine;
    Insert(Index);
}

// The view points into the vectors, so it goes stale when an Add or Place makes the grid grow.
TMineGrid TMineField::Grid() const
{
    return {FSlotX.data(), FSlotY.data(), FSlotIndex.data(), FCellCount.data(), FSide, FCapacity, FCellWidth, FCellHeight};
}

TClosestMine TMineField::ScanClosest(const TSVector2D& Position) const
{
    // Squares are compared as their roots order them; only the closest one's root is taken.
    const auto Nearest
        = lane_math::ClosestBySquares(Coordinates(), Count(), Position.X, Position.Y, grid_search::FarthestSquare);
    return {static_cast<int32_t>(Nearest.Found), std::sqrt(Nearest.Least)};
}

TClosestMine TMineField::GridClosest(const TSVector2D& Position) const
{
    return grid_search::Closest<double>(Grid(), Position.X, Position.Y);
}
