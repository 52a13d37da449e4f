#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/params.h"
#include "core/foundation/setting_keys.h"

// The setting of that key, whatever its case; raises minebots::SettingsError naming the nearest one when there is none.
const TSettingKey& KnownKey(std::string_view Name);

// Checks that Value reads as a value of Key; raises minebots::SettingsError otherwise.
void CheckSettingValue(const TSettingKey& Key, std::string_view Value);
