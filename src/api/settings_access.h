#pragma once

#include "core/foundation/params.h"
#include "minebots/settings.h"

namespace minebots {

// The settings' values inside the library.
struct SettingsAccess {
    static const TParams& Values(const Settings& Of) { return *Of.FValues; }
    static TParams& Values(Settings& Of) { return *Of.FValues; }
};

}
