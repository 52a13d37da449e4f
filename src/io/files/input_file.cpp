/*
 * Reads a whole regular file into a string, within a size limit. ReadInputFileIfPresent opens the
 * file, checks its type and size on the open descriptor, then reads to the end; ReadInputFile
 * wraps it and turns an absent file into an error.
 */
#include "io/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "io/files/descriptor.h"
#include "io/files/file_error.h"

std::optional<std::string> ReadInputFileIfPresent(const std::filesystem::path& Path, uint64_t Limit)
{
    // Non-blocking, so that opening a named pipe returns at once; the type check below refuses it.
    const TUniqueFd File(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!File) {
        // Only ENOENT counts as absent; a file that permissions keep closed is an error.
        if (errno == ENOENT)
            return std::nullopt;
        RaiseReadError(Path, SystemReason());
    }
    struct stat Status {};
    // Asking the descriptor, not the path, ties the checks to the very file that is read, even if
    // the path is renamed meanwhile.
    if (fstat(File.Get(), &Status) != 0)
        RaiseReadError(Path, SystemReason());
    if (!S_ISREG(Status.st_mode))
        RaiseReadError(Path, NotARegularFileReason(Status.st_mode));
    const std::string TooLarge = "larger than the " + std::to_string(Limit >> 20) + " MiB such a file may have";
    if (static_cast<uint64_t>(Status.st_size) > Limit)
        RaiseReadError(Path, TooLarge);

    try {
        std::string Text;
        // The size only saves reallocations. The loop ends when read returns 0, so a file that
        // shrank meanwhile gives just what it still holds.
        Text.reserve(static_cast<size_t>(Status.st_size));
        char Buffer[1 << 16];
        for (;;) {
            const ssize_t Count = read(File.Get(), Buffer, sizeof(Buffer));
            if (Count < 0 && errno == EINTR)
                continue;
            if (Count < 0)
                RaiseReadError(Path, SystemReason());
            if (Count == 0)
                return Text;
            // A file that grows while it is read is held to the limit too.
            if (Text.size() + static_cast<size_t>(Count) > Limit)
                RaiseReadError(Path, TooLarge);
            Text.append(Buffer, static_cast<size_t>(Count));
        }
    } catch (const std::bad_alloc&) {
        RaiseReadError(Path, "too large for the memory this program may take");
    }
}

std::string ReadInputFile(const std::filesystem::path& Path, uint64_t Limit)
{
    std::optional<std::string> Text = ReadInputFileIfPresent(Path, Limit);
    if (!Text) {
        // The optional carries no errno, so it is set here to word the reason as a failed open
        // would.
        errno = ENOENT;
        RaiseReadError(Path, SystemReason());
    }
    return std::move(*Text);
}
