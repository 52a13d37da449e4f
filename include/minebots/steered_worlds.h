#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "minebots/settings.h"
#include "minebots/world.h"

namespace minebots {

// Worlds of the same settings steered from outside together, frame by frame in one call: the
// fields of a vectorised environment. Each world is World(Values, its seed, Options).
class SteeredWorlds {
public:
    // One world for every seed. Raises SettingsError as World does.
    SteeredWorlds(const Settings& Values, std::span<const uint64_t> Seeds, const WorldOptions& Options = {});

    size_t Count() const { return FWorlds.size(); } // worlds
    size_t SweeperCount() const;                     // of each world
    // World Index, to read and draw.
    const World& operator[](size_t Index) const { return FWorlds.at(Index); }

    // World Index starts again as World(Values, Seed, Options); std::out_of_range past the last world.
    void Reset(size_t Index, uint64_t Seed);
    // A frame of every world, world after world: Tracks holds left and right of each sweeper,
    // Rewards takes each one's mines touched, Observations what each senses after the frame.
    void Steer(std::span<const double> Tracks, std::span<double> Rewards, std::span<double> Observations);
    // Every sweeper's observation now, world after world.
    void ObserveAll(std::span<double> Observations) const;

private:
    Settings FSettings;
    WorldOptions FOptions;
    std::vector<World> FWorlds;
};

}
