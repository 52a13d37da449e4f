#pragma once

#include <filesystem>

#include "core/foundation/params.h"

// Reads a settings file; raises MissingIniMessage, and the path on a second line, when there is no
// file at Path.
TParams ParamsFromFile(const std::filesystem::path& Path, TSettingsWarnings* Warnings = nullptr);

// The directory of the running executable plus "Params.ini".
std::filesystem::path DefaultParamsPath();
