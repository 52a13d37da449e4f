#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value rules of the settings file. The Read functions say when a text cannot be read;
// the Parse functions read it as 0, as the file does.

// Decimal with an optional sign, or hexadecimal after 0x, 0X or $,
// inside the 32-bit signed range.
std::optional<int32_t> ReadIniInteger(std::string_view Text);
int32_t ParseIniInteger(std::string_view Text);

// Decimal with an optional sign, fraction and exponent, '.' as the point
// whatever the locale, inside the range of a double.
std::optional<double> ReadIniReal(std::string_view Text);
double ParseIniReal(std::string_view Text);
