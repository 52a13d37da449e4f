#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TParams;

namespace minebots {

// Something the settings reader could not use; the settings are read without it.
struct Warning {
    std::string File; // empty for text that came from no file
    int Line = 0;     // 0 for the count of warnings past the first ten
    std::string Text; // what could not be used, and why
};

struct LoadedSettings;

// The shortest text that reads back as Value, as a settings file holds numbers: "0.3", "2000", "1e-07".
std::string NumberText(double Value);

// The nineteen settings of a world. A value type: copies are independent.
class Settings {
public:
    // The shipped defaults, as Params.ini holds them.
    Settings();
    ~Settings();
    Settings(const Settings& Other);
    Settings& operator=(const Settings& Other);
    // A moved-from Settings may only be assigned to or destroyed.
    Settings(Settings&& Other) noexcept;
    Settings& operator=(Settings&& Other) noexcept;

    // Reads settings text by the programs' rules: what it cannot use becomes a warning, and a
    // missing key reads as 0. With Strict, the first warning raises a SettingsError instead.
    static LoadedSettings FromText(std::string_view Text, bool Strict = false);
    // The same from a file; raises FileError when it cannot be read.
    static LoadedSettings Load(const std::filesystem::path& Path, bool Strict = false);

    // The names of the settings, in the order of Params.ini.
    static std::vector<std::string> Keys();
    // A copy with one setting changed; Value follows the file's rules. Raises SettingsError for an
    // unknown key (naming the nearest one) or a value that cannot be read.
    Settings With(std::string_view Key, std::string_view Value) const;
    // The same with a number, as a file would hold it in its shortest exact form: With("iNumSweepers", 60).
    Settings With(std::string_view Key, double Value) const;
    // The value of a setting (integers exactly); raises SettingsError for an unknown key.
    double Get(std::string_view Key) const;
    // Whether a setting holds whole numbers (its key begins with i); raises SettingsError for an unknown key.
    static bool IsInteger(std::string_view Key);
    // The value of a whole-number setting; raises SettingsError for an unknown key or one of another kind.
    int32_t GetInteger(std::string_view Key) const;
    // The settings as the text of a settings file, which FromText reads back to the same values.
    std::string Text() const;
    // Raises SettingsError, with the programs' message, when these settings cannot make a world or would
    // fail in its first frame or at its first generation's end.
    void Validate() const;

private:
    std::unique_ptr<TParams> FValues;
    friend struct SettingsAccess;
};

// A change of one setting after the file is read, as the command line's --set KEY=VALUE gives it.
struct SettingChange {
    std::string Key;   // as Params.ini spells it
    std::string Value; // as written; Settings::With reads it
    // Reads "KEY=VALUE", the key in any case. Raises SettingsError for an unknown key (naming the
    // nearest one) or a value that the file's rules cannot read, and Error for text without "=".
    static SettingChange Parse(std::string_view Text);
};

// What Settings::FromText and Settings::Load read.
struct LoadedSettings {
    Settings Values; // the settings, without what could not be used
    std::vector<Warning> Warnings; // at most ten, then one that counts the rest
    size_t Given = 0;              // how many settings the text names, read or not
};

}
