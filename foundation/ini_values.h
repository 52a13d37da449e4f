#pragma once

#include <cstdint>
#include <string_view>

// The value rules of the settings file; whatever they cannot read is 0.

// Decimal with an optional sign, or hexadecimal after 0x, 0X or $,
// inside the 32-bit signed range.
int32_t ParseIniInteger(std::string_view Text);

// Decimal with an optional sign, fraction and exponent, '.' as the point
// whatever the locale, inside the range of a double.
double ParseIniReal(std::string_view Text);
