#include "cli/watch.h"

#include "cli/frame_environment.h"
#include "cli/run_settings.h"
#include "core/simulation/champion_start.h"
#include "io/checkpoint/network_file.h"

void AddWatchOption(TCommandLine& CommandLine, std::string& Path)
{
    CommandLine.AddPath("--watch", Path,
        "Fill every sweeper with this network (a --save-best file or a checkpoint's best) and run the field without breeding");
    CommandLine.App().get_option("--watch")->excludes("--resume");
}

TWatchedWorld WatchedWorld(
    const std::string& Path, const TParams& Settings, const TRunOptions& Options, const std::string& Program)
{
    const TNetworkFile Network = ReadNetworkFile(Path);
    // The seed last: it is printed only for a run that starts.
    TWatchedWorld Watched{std::make_unique<TWorld>(
                              WithNetworkShape(Settings, Network), RunSeed(Options, Program), FrameOptionsFromEnvironment()),
        [Weights = Network.Weights](TController& Controller) { WatchNetwork(Controller, Weights); }};
    Watched.Watch(Watched.World->Controller);
    return Watched;
}
