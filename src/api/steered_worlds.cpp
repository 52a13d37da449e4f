/*
 * Steers several worlds frame by frame through flat arrays, laid out world by world and, within a
 * world, sweeper by sweeper. All worlds share one set of settings and options and differ by seed,
 * so a single sweeper count gives every size and offset. Steer checks the sizes and values of the
 * whole batch before it moves a world, and fills the observations once all have moved.
 */
#include "minebots/steered_worlds.h"

#include <string>

#include "api/internal_errors.h"
#include "minebots/errors.h"

namespace minebots {

SteeredWorlds::SteeredWorlds(const Settings& Values, std::span<const uint64_t> Seeds, const WorldOptions& Options)
    : FSettings(Values), FOptions(Options)
{
    FWorlds.reserve(Seeds.size());
    for (const uint64_t Seed : Seeds)
        FWorlds.emplace_back(Values, Seed, Options);
}

// With no worlds the count comes from the settings, so the array sizes can still be worked out.
size_t SteeredWorlds::SweeperCount() const
{
    return FWorlds.empty() ? static_cast<size_t>(FSettings.GetInteger("iNumSweepers")) : FWorlds.front().SweeperCount();
}

void SteeredWorlds::Reset(size_t Index, uint64_t Seed)
{
    // The new world is built before it replaces the old one, so a constructor that throws leaves
    // the old one in place.
    ItemAt(FWorlds, Index, "world") = World(FSettings, Seed, FOptions);
}

void SteeredWorlds::Steer(std::span<const double> Tracks, std::span<double> Rewards, std::span<double> Observations)
{
    const size_t Sweepers = SweeperCount();
    const size_t Total = Count() * Sweepers;
    if (Tracks.size() != 2 * Total || Rewards.size() != Total || Observations.size() != World::ObservationSize * Total)
        throw Error("a frame of " + std::to_string(Count()) + " worlds of " + std::to_string(Sweepers) + " sweepers takes "
            + std::to_string(2 * Total) + " track values, " + std::to_string(Total) + " rewards and "
            + std::to_string(World::ObservationSize * Total) + " observation values");
    // Every world's frame is steered, or none.
    World::RefuseNonFinite(Tracks);
    // With 3 worlds of 40 sweepers, Total is 120 and Tracks holds 240 values; world 1 reads 80 of
    // them from index 80 and writes 40 rewards from index 40.
    for (size_t i = 0; i < Count(); ++i)
        FWorlds[i].Steer(Tracks.subspan(2 * i * Sweepers, 2 * Sweepers), Rewards.subspan(i * Sweepers, Sweepers));
    ObserveAll(Observations);
}

void SteeredWorlds::ObserveAll(std::span<double> Observations) const
{
    const size_t Values = World::ObservationSize * SweeperCount();
    if (Observations.size() != Count() * Values)
        throw Error("the observations take " + std::to_string(Count() * Values) + " values, not " + std::to_string(Observations.size()));
    for (size_t i = 0; i < Count(); ++i)
        FWorlds[i].ObserveAll(Observations.subspan(i * Values, Values));
}

}
