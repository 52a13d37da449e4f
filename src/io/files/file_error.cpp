/*
 * Builds the wording of file errors: the two raising functions put path and reason into the
 * message and also pass them separately to FileError.
 */
#include "io/files/file_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

void RaiseReadError(const std::filesystem::path& Path, const std::string& Reason)
{
    throw minebots::FileError("cannot read " + Path.string() + ": " + Reason, Path.string(), Reason);
}

void RaiseWriteError(const std::filesystem::path& Path, const std::string& Reason)
{
    throw minebots::FileError("cannot write " + Path.string() + ": " + Reason, Path.string(), Reason);
}

std::string SystemReason()
{
    // Reads errno as it stands, so call this before another library call can change it.
    return std::strerror(errno);
}

std::string NotARegularFileReason(unsigned Mode)
{
    // The S_IS macros test the type bits of st_mode; permission bits do not matter.
    const char* Kind = S_ISDIR(Mode) ? "a folder"
        : S_ISFIFO(Mode)             ? "a named pipe"
        : S_ISCHR(Mode)              ? "a character device"
        : S_ISBLK(Mode)              ? "a block device"
        : S_ISSOCK(Mode)             ? "a socket"
                                     : "of an unknown kind";
    return std::string("not a regular file (") + Kind + ")";
}
