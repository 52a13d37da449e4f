/*
 * Streams rows to standard output or to a file that it opens and locks. After construction,
 * Replace or KeepFirst settles what old content stays, then Write adds rows, and Close reports a
 * late failure. FFd is the number used for all output, while FOwned holds it only for a file
 * opened here, so standard output is never closed.
 */
#include "io/files/row_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "io/files/file_error.h"

namespace {

bool IsRegular(int Fd)
{
    struct stat Status {};
    return fstat(Fd, &Status) == 0 && S_ISREG(Status.st_mode);
}

}

TRowFile::TRowFile() : FName(DisplayName("-")), FFd(STDOUT_FILENO), FRegular(IsRegular(STDOUT_FILENO))
{
    if (fcntl(FFd, F_GETFL) < 0)
        RaiseWriteError(FName, SystemReason());
}

TRowFile::TRowFile(const std::filesystem::path& Path)
    : FName(Path.string()), FOwned(OpenForWriting(Path, O_CREAT, FName)), FFd(FOwned.Get()), FRegular(IsRegular(FFd))
{
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK. The lock goes when the descriptor
    // is closed.
    if (FRegular && flock(FFd, LOCK_EX | LOCK_NB) != 0)
        RaiseWriteError(FName, errno == EWOULDBLOCK ? "another run is writing it" : SystemReason());
}

void TRowFile::Replace()
{
    if (FOwned && FRegular && ftruncate(FFd, 0) != 0)
        RaiseWriteError(FName, SystemReason());
}

void TRowFile::KeepFirst(size_t Bytes)
{
    const auto Size = static_cast<off_t>(Bytes);
    // Truncating does not move the file offset; without the seek, new rows would overwrite the
    // kept ones from the start.
    if (ftruncate(FFd, Size) != 0 || lseek(FFd, Size, SEEK_SET) != Size)
        RaiseWriteError(FName, SystemReason());
}

void TRowFile::Write(std::string_view Rows)
{
    const size_t Written = WriteAll(FFd, Rows);
    if (Written == Rows.size())
        return;
    // Taken before TakeBack, whose own calls can change errno.
    const std::string Reason = SystemReason();
    TakeBack(Written);
    RaiseWriteError(FName, Reason);
}

void TRowFile::Close()
{
    if (FOwned && !FOwned.Close())
        RaiseWriteError(FName, SystemReason());
}

void TRowFile::TakeBack(size_t Written)
{
    struct stat Status {};
    // With 1050 bytes in the file and 50 of them from the failed write, it is cut back to 1000.
    if (Written > 0 && FRegular && fstat(FFd, &Status) == 0 && Status.st_size >= static_cast<off_t>(Written))
        (void)!ftruncate(FFd, Status.st_size - static_cast<off_t>(Written));
}
