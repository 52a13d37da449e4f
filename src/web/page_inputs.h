#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <string>

#include "minebots/settings.h"

// What comes into the site from outside, read by the programs' rules. Each raises minebots::Error
// with the programs' text for what it cannot use.

// A seed of decimal digits below 2^64.
uint64_t SeedOf(const std::string& Text);
// Settings text (undefined or null: the shipped settings); its warnings are pushed on Warnings as
// "line 3: ...".
minebots::LoadedSettings SettingsOf(const emscripten::val& Text, emscripten::val& Warnings);
// The shipped settings with the changes of an object {key: value}, each value read as --set reads it.
minebots::Settings SettingsWith(const emscripten::val& Changes);
// {key: value} of all nineteen settings, each value in its shortest exact form.
emscripten::val SettingsValues(const minebots::Settings& Values);
