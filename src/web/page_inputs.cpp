/*
 * Converts between the page's values and the programs' settings and seeds. Text from the page is
 * parsed strictly or by the settings' own rules, and settings go back as an object of strings, so
 * no digits are lost in JavaScript numbers.
 */
#include "web/page_inputs.h"

#include <charconv>

#include "minebots/errors.h"

using emscripten::val;

uint64_t SeedOf(const std::string& Text)
{
    uint64_t Seed = 0;
    // Accepts neither sign nor leading space. It stops at the first other character, so "12a" is
    // caught by comparing End, and 2^64 by Failure.
    const auto [End, Failure] = std::from_chars(Text.data(), Text.data() + Text.size(), Seed);
    if (Text.empty() || Failure != std::errc() || End != Text.data() + Text.size())
        throw minebots::Error("the seed is \"" + Text + "\"; it must be decimal digits of a number below 2^64");
    return Seed;
}

minebots::LoadedSettings SettingsOf(const val& Text, val& Warnings)
{
    // No text counts as every setting given, with no warnings.
    if (Text.isUndefined() || Text.isNull())
        return {minebots::Settings(), {}, minebots::Settings::Keys().size()};
    minebots::LoadedSettings Loaded = minebots::Settings::FromText(Text.as<std::string>());
    for (const minebots::Warning& Warning : Loaded.Warnings)
        Warnings.call<void>(
            "push", Warning.Line > 0 ? "line " + std::to_string(Warning.Line) + ": " + Warning.Text : Warning.Text);
    return Loaded;
}

minebots::Settings SettingsWith(const val& Changes)
{
    minebots::Settings Values;
    const val Keys = val::global("Object").call<val>("keys", Changes);
    const auto Count = Keys["length"].as<unsigned>();
    for (unsigned i = 0; i < Count; ++i) {
        const std::string Key = Keys[i].as<std::string>();
        // With returns changed settings, so each change builds on those before it.
        Values = Values.With(Key, Changes[Key].as<std::string>());
    }
    return Values;
}

val SettingsValues(const minebots::Settings& Values)
{
    val Result = val::object();
    for (const std::string& Key : minebots::Settings::Keys())
        Result.set(Key, minebots::Settings::IsInteger(Key) ? std::to_string(Values.GetInteger(Key)) : minebots::NumberText(Values.Get(Key)));
    return Result;
}
