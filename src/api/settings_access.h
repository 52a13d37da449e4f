#pragma once

#include <string_view>

#include "core/foundation/params.h"
#include "minebots/settings.h"

namespace minebots {

// The text of the shipped Params.ini, built in.
extern const std::string_view ShippedSettingsText;

// The settings' values inside the library.
struct SettingsAccess {
    static const TParams& Values(const Settings& Of) { return *Of.FValues; }
    static TParams& Values(Settings& Of) { return *Of.FValues; }
};

}
