#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "core/foundation/errors.h"

// An input or output file that cannot be used; the message names the file and the reason.
class TFileError : public TMinebotsError {
public:
    explicit TFileError(const std::string& Message, std::string Path = {}, std::string Reason = {})
        : TMinebotsError(Message), FPath(std::move(Path)), FReason(std::move(Reason))
    {
    }
    // Empty where the error is about more than one file.
    const std::string& Path() const { return FPath; }
    const std::string& Reason() const { return FReason; }

private:
    std::string FPath;
    std::string FReason;
};

// "cannot read PATH: REASON" and "cannot write PATH: REASON".
[[noreturn]] void RaiseReadError(const std::filesystem::path& Path, const std::string& Reason);
[[noreturn]] void RaiseWriteError(const std::filesystem::path& Path, const std::string& Reason);

// The system's reason for the last failed call, as strerror words it.
std::string SystemReason();

// "not a regular file (a named pipe)" and the like, for a file of this mode.
std::string NotARegularFileReason(unsigned Mode);
