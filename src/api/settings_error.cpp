/*
 * Finds which setting an error message is about by searching it for the known setting names, then
 * raises the message with that name and its current value attached. The earliest whole-word
 * mention wins, whatever the order of the key table.
 */
#include "api/settings_error.h"

#include <cctype>
#include <string_view>
#include <variant>

#include "core/foundation/number_text.h"
#include "core/foundation/setting_keys.h"
#include "minebots/errors.h"

namespace minebots {

namespace {

std::string ValueText(int32_t Value)
{
    return std::to_string(Value);
}

std::string ValueText(double Value)
{
    return std::string(TNumberText(Value).Text());
}

// Keeps a name from matching inside a longer one: the name "Rate" matches in "Rate is 0" but not
// in "dRate is 0", where a letter comes right before it.
bool IsWordAt(const std::string& Text, size_t At, size_t Length)
{
    const auto IsNamePart = [](char C) { return std::isalnum(static_cast<unsigned char>(C)) != 0; };
    return (At == 0 || !IsNamePart(Text[At - 1])) && (At + Length == Text.size() || !IsNamePart(Text[At + Length]));
}

}

void RaiseAboutSettings(const std::string& Message, const TParams& Values)
{
    const TSettingKey* Named = nullptr;
    size_t Earliest = std::string::npos;
    for (const TSettingKey& Key : SettingKeys()) {
        const std::string_view Name = Key.Name;
        for (size_t At = Message.find(Name); At != std::string::npos; At = Message.find(Name, At + 1))
            if (IsWordAt(Message, At, Name.size()) && At < Earliest) {
                Earliest = At;
                Named = &Key;
                break;
            }
    }
    if (!Named)
        throw Error(Message);
    throw SettingsError(Message, Named->Name, std::visit([&](auto Field) { return ValueText(Values.*Field); }, Named->Field));
}

}
