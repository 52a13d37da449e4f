/*
 * Writes and reads settings by walking the same table, SettingKeys, so a key added there is
 * handled in both directions. Each entry holds a member pointer in a variant, and std::visit picks
 * the code for that member's type. CheckRunnableNetwork is not called by the reading, so a caller
 * that wants a runnable network has to ask for it.
 */
#include "io/checkpoint/settings_json.h"

#include <limits>
#include <string>

#include "core/foundation/setting_keys.h"

nlohmann::ordered_json SettingsJson(const TParams& Settings)
{
    nlohmann::ordered_json Json = nlohmann::ordered_json::object();
    for (const TSettingKey& Key : SettingKeys())
        std::visit([&](auto Field) { Json[Key.Name] = Settings.*Field; }, Key.Field);
    return Json;
}

TParams ReadSettingsJson(const TJsonField& Field)
{
    constexpr int64_t Int32Max = std::numeric_limits<int32_t>::max();
    TParams Settings;
    for (const TSettingKey& Key : SettingKeys())
        std::visit(
            [&](auto Member) {
                using TMember = std::remove_reference_t<decltype(Settings.*Member)>;
                // An int32_t member is read with the bounds -2147483648 and 2147483647, the whole
                // range that the cast can hold.
                if constexpr (std::is_same_v<TMember, int32_t>)
                    Settings.*Member = static_cast<int32_t>(Field[Key.Name].Integer(-Int32Max - 1, Int32Max));
                else
                    Settings.*Member = Field[Key.Name].Real();
            },
            Key.Field);
    return Settings;
}

void CheckRunnableNetwork(const TJsonField& Field, const TParams& Settings)
{
    if (Settings.dActivationResponse == 0)
        Field["dActivationResponse"].Fail("is 0, by which the network's sigmoid cannot divide");
    if (Settings.iNumInputs != 4)
        Field["iNumInputs"].Fail("is " + std::to_string(Settings.iNumInputs) + ", but a sweeper gives its network 4 inputs");
    if (Settings.iNumOutputs < 2)
        Field["iNumOutputs"].Fail("is " + std::to_string(Settings.iNumOutputs) + ", but the two tracks need 2 outputs");
}
