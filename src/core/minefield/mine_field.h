#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/geometry/vector2d.h"
#include "core/minefield/mine_grid.h"

// How the closest mine is found; both ways find the same mine.
enum class TMineSearch {
    Scan, // every mine, in index order
    Grid, // a uniform grid of cells, ring by ring outwards from the sweeper's cell
};

// From this many mines on, the grid is the faster search.
inline constexpr int32_t GridFromMines = 300;

// The searches read the mines as pairs of doubles.
static_assert(
    sizeof(TSVector2D) == 2 * sizeof(double) && offsetof(TSVector2D, Y) == 0 && offsetof(TSVector2D, X) == sizeof(double));

// The mines on the field. Mines are moved, never removed, and only through Place, so that
// the grid always knows where each one is.
class TMineField {
public:
    // The grid's cells are sized for about Count mines on a field of Width x Height.
    TMineField(double Width, double Height, int32_t Count);

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    const TSVector2D& GetItem(int32_t Index) const
    {
        CheckIndex(Index, Count());
        return FItems[static_cast<size_t>(Index)];
    }
    std::span<const TSVector2D> Items() const { return FItems; }
    // The mines as doubles: Y, then X, of each.
    const double* Coordinates() const { return reinterpret_cast<const double*>(FItems.data()); }
    void Add(const TSVector2D& Mine);
    void Place(int32_t Index, const TSVector2D& Mine);

    TMineSearch Search = TMineSearch::Scan;
    // The closest mine to Position by Search: the first, by index, of equal distances.
    TClosestMine FindClosest(const TSVector2D& Position) const
    {
        return Search == TMineSearch::Grid ? GridClosest(Position) : ScanClosest(Position);
    }
    TClosestMine ScanClosest(const TSVector2D& Position) const;
    TClosestMine GridClosest(const TSVector2D& Position) const;
    TMineGrid Grid() const;

private:
    int32_t CellOf(const TSVector2D& Mine) const;
    // Puts the mine into the last slot of its cell, and takes it out, filling its slot with the
    // cell's last mine, so that every cell's mines stay together.
    void Insert(int32_t Index);
    void Remove(int32_t Index);
    // Doubles every cell's slots and inserts every mine but Index again.
    void Grow(int32_t Index);

    std::vector<TSVector2D> FItems;
    int32_t FSide;      // cells along each edge
    double FCellWidth;  // Width / FSide
    double FCellHeight; // Height / FSide
    int32_t FCapacity;  // slots of each cell; it grows only when a cell is full
    std::vector<double> FSlotX;
    std::vector<double> FSlotY;
    std::vector<double> FSlotIndex;
    std::vector<int32_t> FCellCount;
    std::vector<int32_t> FSlotOf; // per mine: its slot
};
