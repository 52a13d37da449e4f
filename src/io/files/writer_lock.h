#pragma once

#include <filesystem>

#include "io/files/descriptor.h"

// One writer at a time for a file that is replaced whole, such as a run's checkpoint: the file's inode
// changes at every replacement, so the lock (flock) is held on a hidden file beside it, ".NAME.lock",
// which the holder removes when it lets go. A second writer is refused at once with minebots::FileError
// "cannot write PATH: another run is writing it". A target that exists and is not a regular file
// (/dev/null) is written in place and not locked, as row files are not.
class TWriterLock {
public:
    explicit TWriterLock(const std::filesystem::path& Target);
    ~TWriterLock();
    TWriterLock(const TWriterLock&) = delete;
    TWriterLock& operator=(const TWriterLock&) = delete;

private:
    std::filesystem::path FLockPath;
    TUniqueFd FLock;
};
