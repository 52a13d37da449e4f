/*
 * Opens files for writing, writes bytes to descriptors, and resolves links and display names for
 * the output code. OpenForWriting hands back an owned descriptor whose number can go to WriteAll.
 * WriteAll does not throw: it reports failure by a short count and leaves the cause in errno.
 */
#include "io/files/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "io/files/file_error.h"

TUniqueFd OpenForWriting(const std::filesystem::path& Path, int Flags, std::string_view Name)
{
    // Non-blocking, so that a named pipe without a reader fails at once (ENXIO) instead of waiting.
    TUniqueFd File(open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | Flags, 0666));
    if (!File)
        RaiseWriteError(std::string(Name), errno == ENXIO ? "a named pipe that no one reads" : SystemReason());
    // Non-blocking mode served only the open. It is cleared so that a later write to a full pipe
    // waits instead of failing with EAGAIN.
    const int Status = fcntl(File.Get(), F_GETFL);
    if (Status < 0 || fcntl(File.Get(), F_SETFL, Status & ~O_NONBLOCK) < 0)
        RaiseWriteError(std::string(Name), SystemReason());
    return File;
}

size_t WriteAll(int Fd, std::string_view Bytes)
{
    size_t Written = 0;
    while (Written < Bytes.size()) {
        const ssize_t Count = write(Fd, Bytes.data() + Written, Bytes.size() - Written);
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in for callers that word their
            // reason from it.
            if (Count == 0)
                errno = EIO;
            return Written;
        }
        Written += static_cast<size_t>(Count);
    }
    return Written;
}

std::filesystem::path FollowLinks(const std::filesystem::path& Path)
{
    std::filesystem::path Result = Path;
    std::error_code Error;
    // Symbolic links nest at most 40 deep on Linux; deeper is a loop, which the open reports.
    for (int Depth = 0; Depth < 40 && std::filesystem::is_symlink(Result, Error); ++Depth) {
        const std::filesystem::path Target = std::filesystem::read_symlink(Result, Error);
        if (Error)
            break;
        // A relative target counts from the folder of its link: /a/link pointing to b/c gives
        // /a/b/c.
        Result = Target.is_absolute() ? Target : Result.parent_path() / Target;
    }
    return Result;
}

std::string DisplayName(const std::filesystem::path& Path)
{
    return Path == "-" ? "standard output" : Path.string();
}
