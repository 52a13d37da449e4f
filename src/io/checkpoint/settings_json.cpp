/*
 * Builds the object by visiting the member pointer of each setting key, so every value keeps its
 * own type.
 */
#include "io/checkpoint/settings_json.h"

#include "core/foundation/setting_keys.h"

nlohmann::ordered_json SettingsJson(const TParams& Settings)
{
    nlohmann::ordered_json Json = nlohmann::ordered_json::object();
    for (const TSettingKey& Key : SettingKeys())
        std::visit([&](auto Field) { Json[Key.Name] = Settings.*Field; }, Key.Field);
    return Json;
}
