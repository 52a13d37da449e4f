#include "io/experiments/batch_folder.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "core/foundation/faults.h"
#include "io/files/file_error.h"

namespace fs = std::filesystem;

namespace {

const char* const LockName = ".lock";
const char* const ManifestName = "manifest.json";

// ".NAME.tmp-PID-N", as a whole-file write leaves it when killed.
bool IsTemporary(const fs::path& Path)
{
    const std::string Name = Path.filename().string();
    return Name.starts_with('.') && Name.find(".tmp-") != std::string::npos;
}

// What a batch killed before its manifest was whole leaves: its lock, and perhaps the manifest's temporary file.
bool HoldsNoBatchYet(const fs::path& Folder)
{
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
        if (Entry.path().filename() != LockName && !IsTemporary(Entry.path()))
            return false;
    return true;
}

void RemoveTemporaries(const fs::path& Folder)
{
    std::error_code Error;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder, Error))
        if (IsTemporary(Entry.path()) && Entry.is_regular_file(Error))
            fs::remove(Entry.path(), Error);
}

}

TBatchFolder::TBatchFolder(fs::path Folder) : FPath(std::move(Folder))
{
    const std::string Name = "--out " + FPath.string();
    std::error_code Error;
    // Checked before the lock file is made, so that a folder of someone else's gets none. Emptiness
    // first: a lock file, once made, stays, so a folder that another batch fills meanwhile still passes.
    // The manifest makes a batch's folder, also one copied without its lock.
    if (fs::exists(FPath, Error)
        && !(fs::is_directory(FPath, Error)
            && (fs::is_empty(FPath, Error) || fs::exists(FPath / LockName, Error) || fs::exists(FPath / ManifestName, Error))))
        throw minebots::Error(Name + ": exists and is neither an empty folder nor a batch's folder");
    fs::create_directories(FPath, Error);
    if (Error)
        throw minebots::Error("cannot make " + FPath.string() + ": " + Error.message());
    Lock(Name, LOCK_EX);
    // Looked at again under the lock: another batch may have begun here since.
    FHoldsABatch = fs::exists(FPath / ManifestName, Error);
    if (!FHoldsABatch && !HoldsNoBatchYet(FPath))
        throw minebots::Error(Name + ": exists and is neither an empty folder nor a batch's folder");
}

TBatchFolder TBatchFolder::Shared(fs::path Folder)
{
    TBatchFolder Shared;
    Shared.FPath = std::move(Folder);
    Shared.FHoldsABatch = true;
    Shared.Lock(Shared.FPath.string(), LOCK_SH);
    return Shared;
}

void TBatchFolder::Lock(const std::string& Name, int How)
{
    FLock = TUniqueFd(open((FPath / LockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    if (!FLock)
        RaiseWriteError(FPath / LockName, SystemReason());
    if (flock(FLock.Get(), How | LOCK_NB) != 0)
        throw minebots::Error(Name + ": " + (errno == EWOULDBLOCK ? "another batch is running in it" : SystemReason()));
}

void TBatchFolder::Prepare() const
{
    for (const char* Room : {"runs", "checkpoints"}) {
        std::error_code Error;
        fs::create_directories(FPath / Room, Error);
        if (Error)
            throw minebots::Error("cannot make " + (FPath / Room).string() + ": " + Error.message());
    }
    RemoveTemporaries(FPath);
    RemoveTemporaries(FPath / "checkpoints");
}
