// The searches compare squared distances, yet find the mine that comparing the square roots
// finds: the first, by index, of equal roots, even where two squares differ but their roots do not.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/kernels/kernel_choice.h"
#include "core/math/deterministic_math.h"
#include "core/math/root_order.h"
#include "core/minefield/mine_field.h"

namespace {

double SquareFrom(const TSVector2D& Position, const TSVector2D& Mine)
{
    const double X = Mine.X - Position.X;
    const double Y = Mine.Y - Position.Y;
    return X * X + Y * Y;
}

// The search as it was: every root taken and compared.
TClosestMine ClosestByRoots(const std::vector<TSVector2D>& Mines, const TSVector2D& Position)
{
    TClosestMine Best{-1, 99999};
    for (size_t i = 0; i < Mines.size(); ++i) {
        const double Distance = std::sqrt(SquareFrom(Position, Mines[i]));
        if (Distance < Best.Distance)
            Best = {static_cast<int32_t>(i), Distance};
    }
    return Best;
}

// A mine beside At whose square from Position is larger than At's by a few ulps, with the same root.
TSVector2D SameRootFartherThan(const TSVector2D& Position, const TSVector2D& At)
{
    const double Square = SquareFrom(Position, At);
    for (double Offset = 1e-8;; Offset += 1e-8) {
        const TSVector2D Mine(At.X, At.Y + Offset);
        const double Other = SquareFrom(Position, Mine);
        if (Other > Square && std::sqrt(Other) == std::sqrt(Square))
            return Mine;
        if (std::sqrt(Other) > std::sqrt(Square)) {
            ADD_FAILURE() << "no larger square with the same root";
            return Mine;
        }
    }
}

// The closest mine found by every search: the scan, the grid and each kernel this CPU runs.
void ExpectEverySearchFinds(const std::vector<TSVector2D>& Mines, const TSVector2D& Position, const std::string& Name)
{
    const TClosestMine Expected = ClosestByRoots(Mines, Position);
    TMineField Field(400, 400, 800);
    for (const TSVector2D& Mine : Mines)
        Field.Add(Mine);
    for (const TClosestMine& Found : {Field.ScanClosest(Position), Field.GridClosest(Position)}) {
        EXPECT_EQ(Found.Index, Expected.Index) << Name;
        EXPECT_EQ(Found.Distance, Expected.Distance) << Name;
    }
    for (const TFrameKernel* Kernel : FrameKernels()) {
        if (!KernelRunsHere(*Kernel))
            continue;
        TLanes Lanes{};
        for (int i = 0; i < MaxLanes; ++i) {
            Lanes.PositionX[i] = Position.X;
            Lanes.PositionY[i] = Position.Y;
            Lanes.ClosestMine[i] = -7;
        }
        Lanes.Count = Kernel->Lanes;
        Kernel->FindClosestMines(Field.Coordinates(), Field.Count(), Lanes);
        TLanes InGrid = Lanes;
        Kernel->FindClosestMinesInGrid(Field.Grid(), Field.Coordinates(), InGrid);
        for (const auto& [Found, Search] : {std::pair{&Lanes, "scan"}, std::pair{&InGrid, "grid"}})
            for (int i = 0; i < Kernel->Lanes; ++i) {
                EXPECT_EQ(Found->ClosestMine[i], Expected.Index < 0 ? -7 : Expected.Index) << Name << ", " << Kernel->Name << " " << Search;
                EXPECT_EQ(Found->Distance[i], Expected.Distance) << Name << ", " << Kernel->Name << " " << Search;
            }
    }
}

}

TEST(ClosestBySquaresTest, EqualRootsOfUnequalSquaresKeepTheLowerIndex)
{
    // 800 mines' grid has cells of 20 units: the sweeper sits on a column border.
    const TSVector2D Sweeper(40, 30);
    // Squares of 25 and the double above have the root 5.
    const TSVector2D Right(45, 30);
    const TSVector2D Left(35, 30);
    const TSVector2D RightFarther = SameRootFartherThan(Sweeper, Right);
    const TSVector2D LeftFarther = SameRootFartherThan(Sweeper, Left);
    ASSERT_NE(SquareFrom(Sweeper, RightFarther), SquareFrom(Sweeper, Right));
    ExpectEverySearchFinds({RightFarther, Right}, Sweeper, "the larger square first, in the same cell");
    ExpectEverySearchFinds({Right, RightFarther}, Sweeper, "the smaller square first");
    // The grid meets the mine of the higher index first, in the sweeper's cell.
    ExpectEverySearchFinds({LeftFarther, Right}, Sweeper, "the larger square first, in the next cell");
    ExpectEverySearchFinds({Left, LeftFarther, Right}, Sweeper, "three equal roots");
    ExpectEverySearchFinds({{300, 300}, Sweeper}, Sweeper, "a square of 0");
}

// Sweepers at random, and around each mines at a few random radii in every direction, so that
// many squares fall within an ulp or two of each other.
TEST(ClosestBySquaresTest, FindTheMinesOfTheRootsOnALargeRandomTable)
{
    std::mt19937_64 Engine(11);
    std::uniform_real_distribution<double> Anywhere(20, 380);
    std::uniform_real_distribution<double> Radius(0.5, 20);
    std::uniform_real_distribution<double> Angle(0, 6.283185307179586);
    int NearTies = 0;
    for (int Case = 0; Case < 400; ++Case) {
        const TSVector2D Sweeper(Anywhere(Engine), Anywhere(Engine));
        const double Radii[2] = {Radius(Engine), Radius(Engine)};
        std::vector<TSVector2D> Mines;
        for (int i = 0; i < 24; ++i) {
            const double R = Radii[i % 2];
            double Sin;
            double Cos;
            DeterministicSinCos(Angle(Engine), Sin, Cos);
            Mines.emplace_back(Sweeper.X + R * Cos, Sweeper.Y + R * Sin);
        }
        const TClosestMine Expected = ClosestByRoots(Mines, Sweeper);
        for (size_t i = 0; i < Mines.size(); ++i)
            NearTies += static_cast<int>(i) != Expected.Index && std::sqrt(SquareFrom(Sweeper, Mines[i])) == Expected.Distance
                && SquareFrom(Sweeper, Mines[i]) < SquareFrom(Sweeper, Mines[static_cast<size_t>(Expected.Index)]);
        ExpectEverySearchFinds(Mines, Sweeper, "case " + std::to_string(Case));
    }
    // The table is worth its time only if comparing squares alone would have failed on it.
    EXPECT_GT(NearTies, 0);
}

TEST(ClosestBySquaresTest, TheLeastSquareReachingARootIsExact)
{
    const double Roots[] = {7, 0.1, 1, 3, 1e-160, 1e-300, 1e150, 1.3e154, 4.9e-324, 12345.678};
    for (const double Root : Roots) {
        const double Least = lane_math::LeastSquareReaching(Root);
        EXPECT_GE(std::sqrt(Least), Root) << Root;
        EXPECT_LT(std::sqrt(std::nextafter(Least, 0.0)), Root) << Root;
    }
    EXPECT_EQ(lane_math::LeastSquareReaching(0), 0);
    EXPECT_EQ(lane_math::LeastSquareReaching(-3), 0);
    EXPECT_EQ(lane_math::LeastSquareReaching(INFINITY), INFINITY);
    EXPECT_TRUE(std::isnan(lane_math::LeastSquareReaching(NAN)));
}
