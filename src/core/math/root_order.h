#pragma once

// The order of square roots read from the squares, for one value or any lane width: a search
// for the closest point compares squared distances and takes one root at the end, with the
// results of comparing every root.
#include "core/math/lane_math.h"

namespace {
namespace lane_math {

// Squares this far apart, relative to the larger, have roots in the same order even after
// rounding (which needs about 2^-51); nearer squares may share a rounded root.
inline constexpr double RootTieBand = 0x1p-48;
// Keeps the band from vanishing below the normal numbers, where it would round to 0.
inline constexpr double SmallestNormal = 0x1p-1022;

template <typename TMask> bool MaskLane(TMask Mask, int i)
{
    if constexpr (sizeof(TMask) == 1)
        return Mask;
    else
        return Mask[i] != 0;
}

template <typename TMask> void SetMaskLane(TMask& Mask, int i, bool Value)
{
    if constexpr (sizeof(TMask) == 1)
        Mask = Value;
    else
        Mask[i] = Value ? -1 : 0;
}

// The lanes whose squares are near: their rounded roots decide.
template <typename V, typename TMask>
[[gnu::noinline]] TMask RootIsLessNear(V Square, V Best, TMask Lower, TMask Near, TMask Less)
{
    for (int i = 0; i < Width<V>; ++i)
        if (MaskLane(Near, i)) {
            const double Root = __builtin_sqrt(Lane(Square, i));
            const double BestRoot = __builtin_sqrt(Lane(Best, i));
            SetMaskLane(Less, i, Root < BestRoot || (MaskLane(Lower, i) && Root == BestRoot));
        }
    return Less;
}

// Per lane: whether Square lies within the band of Best, where the squares alone may not give
// the order of the rounded roots.
template <typename V> auto RootsMayTie(V Square, V Best)
{
    return Abs(Square - Best) <= Best * RootTieBand + SmallestNormal;
}

// Per lane: sqrt(Square) < sqrt(Best), or <= where Lower is set, for the rounded roots. Only
// squares within the band of each other take their roots; elsewhere the squares' order is theirs.
template <typename V, typename TMask> TMask RootIsLess(V Square, V Best, TMask Lower)
{
    const TMask Less = Square < Best;
    const TMask Near = RootsMayTie(Square, Best);
    if (AnyLane(Near)) [[unlikely]]
        return RootIsLessNear(Square, Best, Lower, Near, Less);
    return Less;
}

// The closest point so far, in each lane.
template <typename V> struct TNearest {
    V Least; // its squared distance
    V Found; // its index, or -1
};

// The squared distance from (X, Y) to a point held as Y, then X.
template <typename V> V SquareTo(const double* Point, V X, V Y)
{
    const V ToPointX = Splat<V>(Point[1]) - X;
    const V ToPointY = Splat<V>(Point[0]) - Y;
    return ToPointX * ToPointX + ToPointY * ToPointY;
}

// Point by point, near squares settled by their roots.
template <typename V> TNearest<V> ScanByRoots(const double* Points, int32_t Count, V X, V Y, V FarthestSquare)
{
    using TMask = decltype(X < Y);
    TNearest<V> Best{FarthestSquare, Splat<V>(-1)};
    V Index = Splat<V>(0);
    for (int32_t i = 0; i < Count; ++i, Index = Index + 1.0) {
        const V Square = SquareTo(Points + 2 * int64_t{i}, X, Y);
        const TMask Closer = RootIsLess(Square, Best.Least, TMask{});
        Best.Least = Closer ? Square : Best.Least;
        Best.Found = Closer ? Index : Best.Found;
    }
    return Best;
}

// The closest point by squares alone, and the least square not taken as the closest (NaN never
// is): where that second lies outside the band of the least, no other point's root ties with it.
template <typename V> struct TTwoLeast {
    TNearest<V> Best;
    V Second;
};

template <typename V> void FoldBySquare(TTwoLeast<V>& Two, V Square, V Index)
{
    const V Passed = Two.Best.Least > Square ? Two.Best.Least : Square;
    Two.Second = Passed < Two.Second ? Passed : Two.Second;
    const auto Closer = Square < Two.Best.Least;
    Two.Best.Least = Closer ? Square : Two.Best.Least;
    Two.Best.Found = Closer ? Index : Two.Best.Found;
}

// By the squares alone, the even and the odd points in two chains of comparisons that do not
// wait for each other.
template <typename V> TTwoLeast<V> ScanBySquares(const double* Points, int32_t Count, V X, V Y, V FarthestSquare)
{
    TTwoLeast<V> Even{{FarthestSquare, Splat<V>(-1)}, FarthestSquare};
    TTwoLeast<V> Odd = Even;
    V Index = Splat<V>(0);
    int32_t i = 0;
    for (; i + 1 < Count; i += 2, Index = Index + 2.0) {
        FoldBySquare(Even, SquareTo(Points + 2 * int64_t{i}, X, Y), Index);
        FoldBySquare(Odd, SquareTo(Points + 2 * int64_t{i} + 2, X, Y), Index + 1.0);
    }
    if (i < Count)
        FoldBySquare(Even, SquareTo(Points + 2 * int64_t{i}, X, Y), Index);
    // An odd point wins by a smaller square; equal squares leave the second in the band.
    FoldBySquare(Even, Odd.Best.Least, Odd.Best.Found);
    Even.Second = Odd.Second < Even.Second ? Odd.Second : Even.Second;
    return Even;
}

// No square above this is closer than Best's, by roots: it lies past the band, with room for rounding.
inline double CloserBound(double Best)
{
    return Best + 2 * (Best * RootTieBand + SmallestNormal);
}

// Per lane, the closest of Count points (Y, then X, of each) to (X, Y) by their rounded roots,
// the first of equal roots: its index, or -1 where none is below FarthestSquare, and its square.
template <typename V> TNearest<V> ClosestBySquares(const double* Points, int32_t Count, V X, V Y, V FarthestSquare)
{
    if constexpr (Width<V> == 1) {
        // One value: few squares come below the bound, so the branch is predicted and the best's
        // changes make no chain of dependent operations.
        double Best = FarthestSquare;
        double Bound = CloserBound(Best);
        int32_t Found = -1;
        for (int32_t i = 0; i < Count; ++i) {
            const double Square = SquareTo(Points + 2 * int64_t{i}, X, Y);
            if (Square <= Bound && RootIsLess(Square, Best, false)) [[unlikely]] {
                Best = Square;
                Found = i;
                Bound = CloserBound(Best);
            }
        }
        return {Best, static_cast<double>(Found)};
    } else {
        // In lanes, near squares are rare: the plain comparison runs without a branch, the band is
        // tested once, and only a search whose two least squares lie in it runs again.
        const TTwoLeast<V> Two = ScanBySquares(Points, Count, X, Y, FarthestSquare);
        if (AnyLane(RootsMayTie(Two.Second, Two.Best.Least))) [[unlikely]]
            return ScanByRoots(Points, Count, X, Y, FarthestSquare);
        return Two.Best;
    }
}

// The least X whose root is Root or more, so that sqrt(Square) < Root is Square < the result for
// any square (NaN included): a distance checked against a fixed reach without taking its root.
inline double LeastSquareReaching(double Root)
{
    if (!(Root > 0) || Root == __builtin_inf())
        return Root > 0 ? Root : Root * 0;
    // Root * Root lies a few steps from the answer at most.
    double X = Root * Root;
    while (X > 0 && __builtin_sqrt(__builtin_nextafter(X, 0)) >= Root)
        X = __builtin_nextafter(X, 0);
    while (__builtin_sqrt(X) < Root)
        X = __builtin_nextafter(X, __builtin_inf());
    return X;
}

}
}
