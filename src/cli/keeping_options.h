#pragma once

#include <cstdint>
#include <string>

#include "cli/command_line.h"

// Where a run is kept: its checkpoints, the checkpoint it goes on from, and its best network.
struct TKeepOptions {
    std::string ResumePath;
    std::string CheckpointPath;
    int32_t CheckpointEvery = 1; // a checkpoint at every generation number divisible by it
    std::string BestNetworkPath;
};

// --resume and --checkpoint, for both programs. A checkpoint brings its own settings and seed, so
// --resume refuses the options that would make the world otherwise (--params, --seed, --set) and a
// batch (--seeds): add it after them.
void AddResumeOptions(TCommandLine& CommandLine, TKeepOptions& Options);

// --checkpoint-every and --save-best, for the headless runner, after AddResumeOptions.
void AddRunKeepingOptions(TCommandLine& CommandLine, TKeepOptions& Options);
