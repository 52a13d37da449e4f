#pragma once

#include <cstdint>
#include <string>

#include "cli/command_line.h"
#include "core/foundation/params.h"
#include "io/files/output_paths.h"
#include "minebots/settings.h"

// The settings file of a run: the one given, or Params.ini beside the program.
std::string SettingsPath(const TRunOptions& Options);

// The settings file as an input that no output may replace.
TNamedPath SettingsInput(const TRunOptions& Options);

// Loads the settings file of a run and prints the loader's warnings on stderr, at most
// ten lines and a count; under --strict any warning raises an error instead.
TParams LoadRunSettings(const TRunOptions& Options, const std::string& Program);

// The settings as the interface holds them, for a world of the interface.
minebots::Settings InterfaceSettings(const TParams& Settings);

// LoadRunSettings, as the interface holds them.
minebots::Settings LoadInterfaceSettings(const TRunOptions& Options, const std::string& Program);

// The given seed, or one from the clock, printed on stderr so that the run can be repeated.
uint64_t RunSeed(const TRunOptions& Options, const std::string& Program);
