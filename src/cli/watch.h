#pragma once

#include <string>

#include "cli/command_line.h"

// --watch FILE, for both programs, after --resume: a run of its own, so it refuses --resume.
void AddWatchOption(TCommandLine& CommandLine, std::string& Path);
