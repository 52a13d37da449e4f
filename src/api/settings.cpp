/*
 * Holds one set of parameters as a value type that is read, changed, written and checked by key
 * name. The table of setting keys drives it: each key carries a pointer to a whole or a fractional
 * member of TParams, and the getters and Text reach the value through that pointer. Copies are
 * deep and With returns a changed copy, so changing one Settings leaves the others alone. Numbers
 * given to With become text first, so both forms pass the same checks.
 */
#include "minebots/settings.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <variant>

#include "api/settings_access.h"
#include "core/foundation/number_text.h"
#include "core/foundation/setting_keys.h"
#include "core/foundation/setting_overrides.h"
#include "core/simulation/settings_at_fault.h"
#include "io/files/input_file.h"

namespace minebots {

namespace {

// The default Settings is only a place to assign to, as the parsed text replaces all its values.
// File merely labels the warnings and the strict refusal, and is empty for text that came from no
// file.
LoadedSettings Read(std::string_view Text, const std::string& File, bool Strict)
{
    TSettingsWarnings Found;
    LoadedSettings Result{Settings(), {}};
    SettingsAccess::Values(Result.Values) = TParams::FromText(Text, &Found, &Result.Given);
    for (const detail::Warning& Each : Found.Found())
        Result.Warnings.push_back({File, static_cast<int>(Each.Line), Each.Text});
    if (Strict)
        Found.RefuseUnderStrict(File);
    return Result;
}

// Text picks between the two overloads by the member's type, so a whole setting of 100000 is
// written in digits and not as 1e+05.
void WriteValue(std::ostream& Text, int32_t Value)
{
    Text << Value;
}

void WriteValue(std::ostream& Text, double Value)
{
    Text << TNumberText(Value);
}

const TSettingKey& KeyNamed(std::string_view Key)
{
    return KnownKey(Key);
}

}

std::string NumberText(double Value)
{
    return std::string(TNumberText(Value).Text());
}

// Defaults come from the built-in text, parsed anew for each object, and not from a bare TParams.
Settings::Settings() : FValues(std::make_unique<TParams>(TParams::FromText(ShippedSettingsText)))
{
}

Settings::~Settings() = default;

Settings::Settings(const Settings& Other) : FValues(std::make_unique<TParams>(*Other.FValues))
{
}

// The copy is complete before the old values are released, so self-assignment works and a failed
// allocation changes nothing.
Settings& Settings::operator=(const Settings& Other)
{
    FValues = std::make_unique<TParams>(*Other.FValues);
    return *this;
}

// A move leaves Other without values, so it may then only be destroyed or assigned to.
Settings::Settings(Settings&& Other) noexcept = default;
Settings& Settings::operator=(Settings&& Other) noexcept = default;

LoadedSettings Settings::FromText(std::string_view Text, bool Strict)
{
    return Read(Text, "", Strict);
}

LoadedSettings Settings::Load(const std::filesystem::path& Path, bool Strict)
{
    const std::string Text = ReadInputFile(Path, SettingsFileLimit);
    return Read(Text, Path.string(), Strict);
}

std::vector<std::string> Settings::Keys()
{
    std::vector<std::string> Names;
    for (const TSettingKey& Key : SettingKeys())
        Names.emplace_back(Key.Name);
    return Names;
}

// The change is made on a copy, so a refused key or value leaves these settings as they were.
Settings Settings::With(std::string_view Key, std::string_view Given) const
{
    const std::string_view Value = Trimmed(Given);
    const TSettingKey& Setting = KeyNamed(Key);
    Settings Changed(*this);
    CheckSettingValue(Setting, Value);
    ReadSetting(*Changed.FValues, Setting, Value);
    return Changed;
}

// For a whole setting 2.0 becomes the text 2, while 2.5 and 3e9 keep the text of a double and are
// left for the text form to judge. The range is tested before the cast, which is undefined for
// values an int32_t cannot hold.
Settings Settings::With(std::string_view Key, double Value) const
{
    // A whole setting's number as an integer's text: the shortest text of 100000 is 1e+05, which no
    // whole-number setting reads.
    const bool Whole = IsInteger(Key) && Value == std::trunc(Value) && Value >= std::numeric_limits<int32_t>::min()
        && Value <= std::numeric_limits<int32_t>::max();
    return With(Key, Whole ? TNumberText(static_cast<int32_t>(Value)).Text() : TNumberText(Value).Text());
}

double Settings::Get(std::string_view Key) const
{
    return std::visit([this](auto Field) { return static_cast<double>(*FValues.*Field); }, KeyNamed(Key).Field);
}

bool Settings::IsInteger(std::string_view Key)
{
    return std::holds_alternative<int32_t TParams::*>(KeyNamed(Key).Field);
}

int32_t Settings::GetInteger(std::string_view Key) const
{
    const TSettingKey& Setting = KeyNamed(Key);
    const auto* Field = std::get_if<int32_t TParams::*>(&Setting.Field);
    if (Field == nullptr)
        throw SettingsError(std::string(Setting.Name) + " holds numbers with a fraction: read it with Get", std::string(Setting.Name), "");
    // Field points to a pointer to member, so this reads as (*FValues).*(*Field).
    return *FValues.**Field;
}

// Writes every key of the table in the table's order, including those that still have their
// default.
std::string Settings::Text() const
{
    std::ostringstream Text;
    Text << "[Settings]\n";
    for (const TSettingKey& Key : SettingKeys()) {
        Text << Key.Name << '=';
        std::visit([&](auto Field) { WriteValue(Text, *FValues.*Field); }, Key.Field);
        Text << '\n';
    }
    return Text.str();
}

void Settings::Validate() const
{
    CheckFirstGeneration(*FValues);
}

// Splits at the first equals sign, so a later one belongs to the value: a=b=c would give the key a
// and the value b=c. The key comes back in the table's spelling, and the value stays text once
// checked.
SettingChange SettingChange::Parse(std::string_view Text)
{
    const size_t Equals = Text.find('=');
    if (Equals == std::string_view::npos)
        throw Error("\"" + std::string(Text) + "\" is not KEY=VALUE");
    const TSettingKey& Key = KnownKey(Text.substr(0, Equals));
    const std::string_view Value = Text.substr(Equals + 1);
    CheckSettingValue(Key, Value);
    return {Key.Name, std::string(Value)};
}

}
