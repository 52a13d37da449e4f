#pragma once

#include <nlohmann/json.hpp>

#include "core/foundation/params.h"

// The settings as a JSON object, a member for every key of the file in the order in which they are read.
nlohmann::ordered_json SettingsJson(const TParams& Settings);
