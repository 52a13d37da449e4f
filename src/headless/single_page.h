#pragma once

#include <string_view>

// The single-file page that scripts/build-web makes, as the build found it; empty if the site had
// not been built before this program.
std::string_view SinglePage();
