#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "minebots/world.h"

// Which sweeper the inspector shows, from every sweeper's values: FitnessOf(i), XOf(i) and YOf(i) are
// sweeper i's, for i below Count, read from the interface's views or the page's copies.

// The sweeper with the highest fitness in the running generation; the first by index among equals.
template <typename TFitness> int32_t LeaderOf(size_t Count, const TFitness& FitnessOf)
{
    size_t Leader = 0;
    for (size_t i = 1; i < Count; ++i)
        if (FitnessOf(i) > FitnessOf(Leader))
            Leader = i;
    return static_cast<int32_t>(Leader);
}

// The sweeper nearest to a point of the field, by straight distance, as the field draws them; the
// first by index among equals.
template <typename TX, typename TY> int32_t NearestSweeper(size_t Count, const TX& XOf, const TY& YOf, double X, double Y)
{
    size_t Nearest = 0;
    double Least = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < Count; ++i) {
        const double DX = XOf(i) - X;
        const double DY = YOf(i) - Y;
        const double Distance = DX * DX + DY * DY;
        if (Distance < Least) {
            Least = Distance;
            Nearest = i;
        }
    }
    return static_cast<int32_t>(Nearest);
}

// 1 for the best fitness of the running generation, and so on; equals share the better rank.
template <typename TFitness> int32_t FitnessRank(size_t Count, const TFitness& FitnessOf, int32_t Sweeper)
{
    if (Sweeper < 0 || static_cast<size_t>(Sweeper) >= Count)
        throw std::out_of_range("there is no sweeper " + std::to_string(Sweeper));
    const double Own = FitnessOf(static_cast<size_t>(Sweeper));
    int32_t Rank = 1;
    for (size_t i = 0; i < Count; ++i)
        if (FitnessOf(i) > Own)
            ++Rank;
    return Rank;
}

// The same of a world of the interface, as the window's inspector chooses.
int32_t LeaderOf(const minebots::World& World);
int32_t NearestSweeper(const minebots::World& World, double X, double Y);
int32_t FitnessRank(const minebots::World& World, int32_t Sweeper);
