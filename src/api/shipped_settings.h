#pragma once

#include <string_view>

namespace minebots {

// The text of the shipped Params.ini, built in.
extern const std::string_view ShippedSettingsText;

}
