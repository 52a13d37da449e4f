#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "core/foundation/params.h"

// A setting of the file: its key as the shipped file spells it, its field (whose
// type is the key's type) and the part of the program that reads it.
struct TSettingKey {
    const char* Name;
    std::variant<int32_t TParams::*, double TParams::*> Field;
    const char* ReadBy;
};

// Every setting of the file, in the order in which they are read: the one table
// of settings. A new setting joins it, its consumer, Params.ini and docs/settings.md.
std::span<const TSettingKey> SettingKeys();

// The setting of that key, whatever its case; null when there is none.
const TSettingKey* FindSettingKey(std::string_view Name);

// The setting whose key is fewest edits away, for a "did you mean".
const TSettingKey& NearestSettingKey(std::string_view Name);

// Reads Text by the file's value rules into the setting; false, and no change, when it cannot be read.
bool ReadSetting(TParams& Settings, const TSettingKey& Key, std::string_view Text);
