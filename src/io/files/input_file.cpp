#include "io/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/files/descriptor.h"
#include "io/files/file_error.h"

std::optional<std::string> ReadInputFileIfPresent(const std::filesystem::path& Path)
{
    // Non-blocking, so that opening a named pipe returns at once; the type check below refuses it.
    const TUniqueFd File(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!File) {
        if (errno == ENOENT)
            return std::nullopt;
        RaiseReadError(Path, SystemReason());
    }
    struct stat Status {};
    if (fstat(File.Get(), &Status) != 0)
        RaiseReadError(Path, SystemReason());
    if (!S_ISREG(Status.st_mode))
        RaiseReadError(Path, NotARegularFileReason(Status.st_mode));

    std::string Text;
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
        Text.append(Buffer, static_cast<size_t>(Count));
    }
}

std::string ReadInputFile(const std::filesystem::path& Path)
{
    std::optional<std::string> Text = ReadInputFileIfPresent(Path);
    if (!Text) {
        errno = ENOENT;
        RaiseReadError(Path, SystemReason());
    }
    return std::move(*Text);
}
