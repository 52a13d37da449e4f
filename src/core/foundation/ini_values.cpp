#include "core/foundation/ini_values.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool StartsWithSign(std::string_view Text)
{
    return !Text.empty() && (Text.front() == '+' || Text.front() == '-');
}

// Removes the leading digits and says how many there were.
size_t SkipDigits(std::string_view& Text)
{
    const size_t Count = std::min(Text.find_first_not_of("0123456789"), Text.size());
    Text.remove_prefix(Count);
    return Count;
}

// An optional sign, digits with an optional point among or after them, or a point and digits,
// then an optional exponent of an optional sign and digits.
bool IsDecimalReal(std::string_view Text)
{
    if (StartsWithSign(Text))
        Text.remove_prefix(1);
    size_t Digits = SkipDigits(Text);
    if (Text.starts_with('.')) {
        Text.remove_prefix(1);
        Digits += SkipDigits(Text);
    }
    if (Digits == 0)
        return false;
    if (Text.starts_with('e') || Text.starts_with('E')) {
        Text.remove_prefix(1);
        if (StartsWithSign(Text))
            Text.remove_prefix(1);
        if (SkipDigits(Text) == 0)
            return false;
    }
    return Text.empty();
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
    // strtod would also take blanks, "inf", "nan" and hexadecimal forms.
    if (!IsDecimalReal(Text))
        return std::nullopt;
    static const locale_t Classic = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string Terminated(Text);
    errno = 0;
    const double Value = strtod_l(Terminated.c_str(), nullptr, Classic);
    // Out of range: too large, or so small that nothing of it is left.
    if (!std::isfinite(Value) || (Value == 0 && errno == ERANGE))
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
