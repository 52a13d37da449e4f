/*
 * Turns text into an unsigned number, provided that all of it is digits and the value fits both 64
 * bits and the caller's limit.
 */
#include "cli/decimal.h"

#include <charconv>

std::optional<uint64_t> ParseDecimal(std::string_view Text, uint64_t Largest)
{
    if (Text.empty() || Text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    uint64_t Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, 10);
    if (Error != std::errc() || End != Text.data() + Text.size() || Value > Largest)
        return std::nullopt;
    return Value;
}
