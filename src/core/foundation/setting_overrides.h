#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/params.h"
#include "core/foundation/setting_keys.h"

// A setting changed on the command line after the file is read: --set KEY=VALUE.
struct TSettingOverride {
    const TSettingKey* Key;
    std::string Value; // as written, read by the file's value rules
};

// The setting of that key, whatever its case; raises minebots::SettingsError naming the nearest one when there is none.
const TSettingKey& KnownKey(std::string_view Name);

// Reads "KEY=VALUE". Unlike the file, it refuses an unknown key (naming the nearest one) and a
// value that the rules cannot read: raises minebots::Error.
TSettingOverride ParseSettingOverride(std::string_view Text);

// Checks that Value reads as a value of Key; raises minebots::SettingsError otherwise.
void CheckSettingValue(const TSettingKey& Key, std::string_view Value);

void ApplySettingOverrides(TParams& Settings, const std::vector<TSettingOverride>& Overrides);

// "KEY=VALUE", with the key as the settings file spells it.
std::string OverrideText(const TSettingOverride& Override);
