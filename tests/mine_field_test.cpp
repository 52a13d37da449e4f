// The grid finds exactly the mine that the full scan finds: the first, by index, of equal distances.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "core/minefield/mine_field.h"

namespace {

// SizedFor sets the grid's dimensions apart from the number of mines, so a few mines can lie in a
// fine grid. Mines get their indices in the order of the list.
TMineField FieldOf(const std::vector<TSVector2D>& Mines, int32_t SizedFor)
{
    TMineField Field(400, 400, SizedFor);
    for (const TSVector2D& Mine : Mines)
        Field.Add(Mine);
    return Field;
}

// Checks both searches against Expected, then against each other. The distances must be exactly
// equal, without a tolerance, because a rounding difference could decide a tie differently.
void ExpectBothFind(const TMineField& Field, const TSVector2D& Position, int32_t Expected, const std::string& Name)
{
    const TClosestMine Scan = Field.ScanClosest(Position);
    const TClosestMine Grid = Field.GridClosest(Position);
    EXPECT_EQ(Scan.Index, Expected) << Name;
    EXPECT_EQ(Grid.Index, Expected) << Name;
    // The same bits, NaN aside.
    EXPECT_TRUE(Grid.Distance == Scan.Distance || (std::isnan(Grid.Distance) && std::isnan(Scan.Distance))) << Name;
}

struct TTieCase {
    const char* Name;
    std::vector<TSVector2D> Mines;
    TSVector2D Position;
    // The index in Mines of the closest one, or -1 where nothing can be found.
    int32_t Expected;
};

}

// 800 mines make a grid of 20 x 20 cells of 20 units; the placements sit on those borders.
TEST(MineFieldTest, GridAndScanAgreeOnPlacementsBuiltToTie)
{
    // In the case just past the border, the sweeper at x = 41 shares its cell, 40 to 60, with the
    // mine at 55, which is 14 away. The mine at 39.999999 is in the next cell but only about 1
    // away, so a search that stopped at the first cell with a mine would answer 0 instead of 1.
    const std::vector<TTieCase> Cases = {
        {"equal distances in one cell", {{105, 110}, {115, 110}}, {110, 110}, 0},
        {"the lower index in a farther cell", {{110, 125}, {110, 115}, {110, 105}}, {110, 115.5}, 1},
        {"equal distances, the lower index in the outer ring", {{130, 110}, {110, 110}, {90, 110}}, {110, 110}, 1},
        {"equal distances, the lower index in the outer ring, reversed", {{90, 110}, {130, 110}}, {110, 110}, 0},
        {"equal distances across a corner", {{140, 140}, {100, 100}, {100, 140}}, {120, 120}, 0},
        {"mines on cell borders", {{20, 20}, {40, 40}, {20, 40}, {40, 20}}, {30, 30}, 0},
        {"the sweeper on a cell corner", {{45, 40}, {40, 35}, {35, 40}}, {40, 40}, 0},
        {"a closer mine just past the cell border", {{55, 50}, {39.999999, 50}}, {41, 50}, 1},
        {"the field's corners", {{0, 0}, {399.999, 399.999}}, {400, 400}, 1},
        {"the origin", {{0, 0}, {0, 30}}, {0, 0}, 0},
        {"no wrap-around at the left edge", {{399, 200}, {30, 200}}, {1, 200}, 1},
        {"no wrap-around at the top edge", {{200, 399}, {200, 30}}, {200, 1}, 1},
        {"a mine off the field", {{-50, 200}, {100, 200}}, {1, 200}, 0},
        {"the only mine far away", {{399, 399}}, {0, 0}, 0},
        {"a sweeper off the field", {{0, 0}, {399, 399}}, {-30, -30}, 0},
        {"a sweeper at NaN finds nothing", {{10, 10}}, {NAN, 10}, -1},
        {"no mines", {}, {10, 10}, -1},
    };
    for (const TTieCase& Case : Cases)
        ExpectBothFind(FieldOf(Case.Mines, 800), Case.Position, Case.Expected, Case.Name);
}

// Mines moved again and again, on a lattice of cell borders and at random, many of them at equal
// distances from sweepers on the same lattice.
TEST(MineFieldTest, GridAndScanAgreeWhileMinesMove)
{
    std::mt19937_64 Engine(7);
    std::uniform_int_distribution<int> Lattice(0, 80);
    std::uniform_real_distribution<double> Anywhere(0, 400);
    const auto Draw = [&](bool OnLattice) {
        return OnLattice ? TSVector2D(Lattice(Engine) * 5.0, Lattice(Engine) * 5.0)
                         : TSVector2D(Anywhere(Engine), Anywhere(Engine));
    };
    // The last field is sized for one mine: its one cell outgrows its slots again and again.
    for (const auto& [Count, SizedFor] : {std::pair{1, 1}, {7, 7}, {300, 300}, {4000, 4000}, {100, 1}}) {
        TMineField Field(400, 400, SizedFor);
        for (int32_t i = 0; i < Count; ++i)
            Field.Add(Draw(i % 2 == 0));
        for (int Round = 0; Round < 2000; ++Round) {
            Field.Place(static_cast<int32_t>(Engine() % static_cast<uint64_t>(Count)), Draw(Round % 3 == 0));
            const TSVector2D Sweeper = Draw(Round % 2 == 0);
            ExpectBothFind(Field, Sweeper, Field.ScanClosest(Sweeper).Index, "round " + std::to_string(Round));
        }
    }
}

TEST(MineFieldTest, PlaceKeepsTheMineAndChecksTheIndex)
{
    TMineField Field = FieldOf({{10, 10}, {20, 20}}, 2);
    Field.Place(0, {300, 300});
    EXPECT_EQ(Field.GetItem(0).X, 300);
    EXPECT_EQ(Field.GridClosest({290, 290}).Index, 0);
    EXPECT_THROW(Field.Place(2, {0, 0}), minebots::Error);
}
