// Any bytes as a settings file load without a crash, and every field ends as the value rules say.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "core/foundation/ini_values.h"
#include "core/foundation/params.h"
#include "core/foundation/setting_keys.h"

namespace {

// The value rules once more, written another way: through regular expressions and the C library.
std::optional<int32_t> ExpectedInteger(const std::string& Text)
{
    static const std::regex Decimal("[+-]?[0-9]+");
    static const std::regex Hexadecimal("(0[xX]|\\$)[0-9a-fA-F]+");
    errno = 0;
    if (std::regex_match(Text, Decimal)) {
        const long long Value = std::strtoll(Text.c_str(), nullptr, 10);
        if (errno == 0 && Value >= INT32_MIN && Value <= INT32_MAX)
            return static_cast<int32_t>(Value);
        return std::nullopt;
    }
    if (std::regex_match(Text, Hexadecimal)) {
        const unsigned long long Value = std::strtoull(Text.c_str() + (Text[0] == '$' ? 1 : 2), nullptr, 16);
        if (errno == 0 && Value <= INT32_MAX)
            return static_cast<int32_t>(Value);
    }
    return std::nullopt;
}

std::optional<double> ExpectedReal(const std::string& Text)
{
    static const std::regex Real("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?");
    if (!std::regex_match(Text, Real))
        return std::nullopt;
    errno = 0;
    const double Value = std::strtod(Text.c_str(), nullptr);
    // Out of range: too large, or so small that nothing of it is left.
    if (!std::isfinite(Value) || (Value == 0 && errno == ERANGE))
        return std::nullopt;
    return Value;
}

void Check(bool Condition, const char* What)
{
    if (!Condition) {
        std::fprintf(stderr, "broken: %s\n", What);
        std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    TSettingsWarnings Warnings;
    const TParams Loaded = TParams::FromText(Bytes, &Warnings);
    Check(Loaded.WindowWidth == 400 && Loaded.WindowHeight == 400, "the window size is fixed");
    Check(Loaded.DoubleBaseAngle == 2 * std::numbers::pi, "start headings cover the full turn");
    for (const TSettingKey& Setting : SettingKeys())
        if (const auto* Real = std::get_if<double TParams::*>(&Setting.Field))
            Check(std::isfinite(Loaded.**Real), "every real is finite");
    Check(Warnings.Lines().size() <= TSettingsWarnings::Kept + 1, "warnings are capped");

    // The same bytes as one value; the C library stops at a NUL, so only values without one compare.
    if (Bytes.find('\0') != std::string_view::npos || Size > 150)
        return 0;
    const std::string Text(Bytes);
    Check(ReadIniInteger(Text) == ExpectedInteger(Text), "integer value rules");
    Check(ReadIniReal(Text) == ExpectedReal(Text), "real value rules");

    // Through a whole file the value loses its surrounding blanks, and a line break or comment ends it.
    if (Text.find_first_of("\n\r;#") == std::string::npos) {
        const size_t First = Text.find_first_not_of(" \t\v\f");
        const std::string Trimmed
            = First == std::string::npos ? "" : Text.substr(First, Text.find_last_not_of(" \t\v\f") - First + 1);
        std::string File = "[Settings]\n";
        for (const TSettingKey& Setting : SettingKeys())
            File += std::string(Setting.Name) + "=" + Text + "\n";
        const TParams EveryKey = TParams::FromText(File);
        for (const TSettingKey& Setting : SettingKeys())
            std::visit(
                [&](auto Field) {
                    if constexpr (std::is_same_v<decltype(Field), int32_t TParams::*>)
                        Check(EveryKey.*Field == ParseIniInteger(Trimmed), "an integer key of the file");
                    else
                        Check(EveryKey.*Field == ParseIniReal(Trimmed), "a real key of the file");
                },
                Setting.Field);
    }
    return 0;
}
