#pragma once

#include <nlohmann/json.hpp>

#include "core/foundation/params.h"
#include "io/checkpoint/json_field.h"

// The settings as a JSON object, a member for every key of the file in the order in which they are read.
nlohmann::ordered_json SettingsJson(const TParams& Settings);

// The settings of such an object, every key there, each an integer or a finite number as its kind is.
// Raises minebots::Error naming the first that is not.
TParams ReadSettingsJson(const TJsonField& Field);

// Raises minebots::Error naming the first of the settings (read from Field) by which a sweeper's network
// cannot run: dActivationResponse 0, iNumInputs other than 4, fewer than 2 outputs.
void CheckRunnableNetwork(const TJsonField& Field, const TParams& Settings);
