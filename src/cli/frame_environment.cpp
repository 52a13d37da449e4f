/*
 * Reads the environment variables that choose how frames are stepped, either as the simulation's
 * own options or as the texts a world takes; an unset variable leaves the default.
 */
#include "cli/frame_environment.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "core/foundation/faults.h"

TFrameOptions FrameOptionsFromEnvironment()
{
    TFrameOptions Options;
    if (const char* Kernel = std::getenv("MINEBOTS_KERNEL"))
        Options.Kernel = KernelNamed(Kernel);
    if (const char* Search = std::getenv("MINEBOTS_MINE_SEARCH")) {
        // A variable that is set but empty is not null, so it gets this far and is refused.
        if (std::string_view(Search) == "scan")
            Options.MineSearch = TMineSearch::Scan;
        else if (std::string_view(Search) == "grid")
            Options.MineSearch = TMineSearch::Grid;
        else
            throw minebots::Error("MINEBOTS_MINE_SEARCH is \"" + std::string(Search) + "\"; it can be scan or grid");
    }
    return Options;
}

minebots::WorldOptions WorldOptionsFromEnvironment()
{
    // Refused here, in the variables' names, rather than by the world.
    FrameOptionsFromEnvironment();
    // The call above matters only for what it throws; its result is dropped and the texts are read
    // again.
    const char* Kernel = std::getenv("MINEBOTS_KERNEL");
    const char* Search = std::getenv("MINEBOTS_MINE_SEARCH");
    return {Kernel ? Kernel : "", Search ? Search : ""};
}
