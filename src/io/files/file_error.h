#pragma once

#include <filesystem>
#include <string>

#include "minebots/errors.h"

// "cannot read PATH: REASON" and "cannot write PATH: REASON".
[[noreturn]] void RaiseReadError(const std::filesystem::path& Path, const std::string& Reason);
[[noreturn]] void RaiseWriteError(const std::filesystem::path& Path, const std::string& Reason);

// The system's reason for the last failed call, as strerror words it.
std::string SystemReason();

// "not a regular file (a named pipe)" and the like, for a file of this mode.
std::string NotARegularFileReason(unsigned Mode);
