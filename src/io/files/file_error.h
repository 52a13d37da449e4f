#pragma once

#include <filesystem>
#include <string>

#include "core/foundation/errors.h"

// An input or output file that cannot be used; the message names the file and the reason.
class TFileError : public TMinebotsError {
public:
    using TMinebotsError::TMinebotsError;
};

// "cannot read PATH: REASON" and "cannot write PATH: REASON".
[[noreturn]] void RaiseReadError(const std::filesystem::path& Path, const std::string& Reason);
[[noreturn]] void RaiseWriteError(const std::filesystem::path& Path, const std::string& Reason);

// The system's reason for the last failed call, as strerror words it.
std::string SystemReason();

// "not a regular file (a named pipe)" and the like, for a file of this mode.
std::string NotARegularFileReason(unsigned Mode);
