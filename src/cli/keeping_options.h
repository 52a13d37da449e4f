#pragma once

#include <cstdint>
#include <string>

#include "cli/command_line.h"
#include "io/runs/run_keeper.h"

// --resume and --checkpoint, for both programs. A checkpoint brings its own settings and seed, so
// --resume refuses the options that would make the world otherwise (--params, --seed, --set) and a
// batch (--seeds): add it after them.
void AddResumeOptions(TCommandLine& CommandLine, TKeepOptions& Options);

// --checkpoint-every, --save-best, --export-onnx and --export-page, for the headless runner, after AddResumeOptions.
void AddRunKeepingOptions(TCommandLine& CommandLine, TKeepOptions& Options);
