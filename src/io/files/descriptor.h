#pragma once

#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <utility>

// A file descriptor closed when its owner goes.
class TUniqueFd {
public:
    TUniqueFd() = default;
    explicit TUniqueFd(int Fd) : FFd(Fd) {}
    TUniqueFd(TUniqueFd&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}
    TUniqueFd& operator=(TUniqueFd&& Other) noexcept
    {
        std::swap(FFd, Other.FFd);
        return *this;
    }
    ~TUniqueFd()
    {
        if (FFd >= 0)
            close(FFd);
    }

    int Get() const { return FFd; }
    explicit operator bool() const { return FFd >= 0; }

    // Closes now; false when the close reports an error (it can be the first to see a failed write).
    bool Close() { return close(std::exchange(FFd, -1)) == 0; }

private:
    int FFd = -1;
};

// Opens an existing or new file for writing (Flags adds O_CREAT, O_EXCL...) without truncating it. A named
// pipe that no one reads is refused instead of waiting for a reader. Throws minebots::FileError naming Name.
TUniqueFd OpenForWriting(const std::filesystem::path& Path, int Flags, std::string_view Name);

// Writes all of Bytes, in one write(2) unless the system takes less; the count written before a failure,
// or Bytes.size() when all went.
size_t WriteAll(int Fd, std::string_view Bytes);

// The path that writing to Path writes, with its symbolic links followed (also a dangling one).
std::filesystem::path FollowLinks(const std::filesystem::path& Path);

// "standard output" for "-", otherwise the path.
std::string DisplayName(const std::filesystem::path& Path);
