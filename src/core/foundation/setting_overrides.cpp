/*
 * Resolves a setting's name and tests a text value against it, turning either failure into a
 * minebots::SettingsError with a readable message. KnownKey yields the key that CheckSettingValue
 * takes.
 */
#include "core/foundation/setting_overrides.h"

#include "core/foundation/faults.h"

const TSettingKey& KnownKey(std::string_view Name)
{
    if (const TSettingKey* Key = FindSettingKey(Name))
        return *Key;
    throw minebots::SettingsError(
        "unknown setting \"" + std::string(Name) + "\" (did you mean " + NearestSettingKey(Name).Name + "?)",
        std::string(Name), "");
}

void CheckSettingValue(const TSettingKey& Key, std::string_view Value)
{
    // A long value is quoted once, shortened: a link may carry 64 kB of it.
    constexpr size_t LongestQuoted = 64;
    constexpr size_t QuotedStart = 32;
    // The value is read into a throwaway object, so only the success or failure of the read gets
    // out.
    TParams Probe;
    if (ReadSetting(Probe, Key, Value))
        return;
    std::string Message(Key.Name);
    if (Value.size() <= LongestQuoted)
        Message.append("=").append(Value).append(": \"").append(Value).append("\"");
    else
        Message.append("=\"").append(Value.substr(0, QuotedStart)).append("\u2026\" (").append(std::to_string(Value.size())).append(" characters)");
    Message.append(" is not ").append(std::holds_alternative<int32_t TParams::*>(Key.Field) ? "an integer" : "a real number");
    // The exception carries the whole value, even where the message quotes only its first 32
    // characters.
    throw minebots::SettingsError(Message + " by the settings file's rules", Key.Name, std::string(Value));
}
