#include "io/files/writer_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "io/files/file_error.h"

namespace {

bool NamesOpenFile(int Fd, const std::filesystem::path& Path)
{
    struct stat Open {};
    struct stat Named {};
    return fstat(Fd, &Open) == 0 && stat(Path.c_str(), &Named) == 0 && Open.st_dev == Named.st_dev
        && Open.st_ino == Named.st_ino;
}

}

TWriterLock::TWriterLock(const std::filesystem::path& Target)
{
    const std::filesystem::path Path = FollowLinks(Target);
    struct stat Status {};
    if (stat(Path.c_str(), &Status) == 0 && !S_ISREG(Status.st_mode))
        return;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about the same text built with +.
    std::string Name = ".";
    Name.append(Path.filename().string()).append(".lock");
    FLockPath = Path.parent_path() / Name;
    for (;;) {
        FLock = TUniqueFd(open(FLockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
        if (!FLock)
            RaiseWriteError(Target, "cannot make its lock " + FLockPath.string() + " (" + SystemReason() + ")");
        if (flock(FLock.Get(), LOCK_EX | LOCK_NB) != 0) {
            const std::string Reason = errno == EWOULDBLOCK ? "another run is writing it" : SystemReason();
            FLock = TUniqueFd();
            RaiseWriteError(Target, Reason);
        }
        // A holder that let go between our open and our lock removed the file we locked: lock the one there now.
        if (NamesOpenFile(FLock.Get(), FLockPath))
            return;
    }
}

TWriterLock::~TWriterLock()
{
    if (FLock)
        unlink(FLockPath.c_str());
}
