#pragma once

#include <cstdint>

#include "core/foundation/params.h"
#include "core/foundation/random.h"
#include "core/simulation/controller.h"

// One simulation, owning everything it reads and draws from: its settings,
// its random numbers and the controller with all the simulated state. Worlds
// share nothing, so several can run side by side in threads. The controller
// keeps references to the settings and the generator, so a world stays where
// it was built.
namespace minebots::detail {

class World {
public:
    World(const TParams& Loaded, uint64_t RunSeed, const TFrameOptions& Options = {})
        : Settings(Loaded), Seed(RunSeed), Random(RunSeed), Controller(Settings, Random, Options)
    {
        if (Options.SameFields)
            Controller.UseSameFields(RunSeed);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const TParams Settings;
    const uint64_t Seed;
    TRandom Random;
    TController Controller;
};

}
