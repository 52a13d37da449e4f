#pragma once

#include <string>

#include "core/foundation/params.h"

namespace minebots {

// Raises the message as a SettingsError naming the first setting it mentions, with that setting's
// value, or as an Error when it mentions none.
[[noreturn]] void RaiseAboutSettings(const std::string& Message, const TParams& Values);

}
