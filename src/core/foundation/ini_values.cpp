#include "core/foundation/ini_values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool StartsWithSign(std::string_view Text)
{
    return !Text.empty() && (Text.front() == '+' || Text.front() == '-');
}

}

std::optional<int32_t> ReadIniInteger(std::string_view Text)
{
    int Base = 10;
    bool Negative = false;
    if (Text.starts_with("0x") || Text.starts_with("0X")) {
        Base = 16;
        Text.remove_prefix(2);
    } else if (Text.starts_with('$')) {
        Base = 16;
        Text.remove_prefix(1);
    } else if (StartsWithSign(Text)) {
        Negative = Text.front() == '-';
        Text.remove_prefix(1);
    }
    // An unsigned parse accepts digits only: no second sign, no blanks.
    uint64_t Magnitude = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Magnitude, Base);
    if (Text.empty() || Error != std::errc() || End != Text.data() + Text.size())
        return std::nullopt;
    const uint64_t Limit = uint64_t{std::numeric_limits<int32_t>::max()} + (Negative ? 1 : 0);
    if (Magnitude > Limit)
        return std::nullopt;
    return static_cast<int32_t>(Negative ? -static_cast<int64_t>(Magnitude) : static_cast<int64_t>(Magnitude));
}

std::optional<double> ReadIniReal(std::string_view Text)
{
    // from_chars would also take "inf", "nan" and hexadecimal forms.
    if (Text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    if (Text.starts_with('+')) {
        Text.remove_prefix(1);
        if (StartsWithSign(Text))
            return std::nullopt;
    }
    double Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (Error != std::errc() || End != Text.data() + Text.size() || !std::isfinite(Value))
        return std::nullopt;
    return Value;
}

int32_t ParseIniInteger(std::string_view Text)
{
    return ReadIniInteger(Text).value_or(0);
}

double ParseIniReal(std::string_view Text)
{
    return ReadIniReal(Text).value_or(0);
}
