#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cli/command_line.h"
#include "core/simulation/world.h"

// --watch FILE, for both programs, after --resume: a run of its own, so it refuses --resume.
void AddWatchOption(TCommandLine& CommandLine, std::string& Path);

// A world that watches one network round after round, without breeding.
struct TWatchedWorld {
    std::unique_ptr<TWorld> World;
    // Gives a world started again the same network, before its first frame.
    std::function<void(TController&)> Watch;
};

// The network of Path (a --save-best file or a checkpoint's best) in every sweeper: the network
// brings its shape and response, the rest of the field comes from the run's Settings and seed.
TWatchedWorld WatchedWorld(
    const std::string& Path, const TParams& Settings, const TRunOptions& Options, const std::string& Program);
