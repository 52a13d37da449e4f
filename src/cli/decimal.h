#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A number as users write it on a command line: decimal digits only, no sign,
// leading zeros allowed ("010" is ten), at most Largest.
std::optional<uint64_t> ParseDecimal(std::string_view Text, uint64_t Largest);
