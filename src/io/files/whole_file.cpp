/*
 * Writes an output whole, by one of three ways. Standard output gets the bytes directly, an
 * existing target that is not a regular file is written in place, and anything else goes through a
 * temporary file renamed over the target. The stream overload collects its text in memory and then
 * takes the same path.
 */
#include "io/files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <sstream>
#include <string>

#include "io/files/descriptor.h"
#include "io/files/file_error.h"

namespace {

void WriteInPlace(const std::filesystem::path& Target, std::string_view Bytes)
{
    // No O_CREAT is passed: a target that has vanished since the check is an error, not a new
    // file.
    TUniqueFd File = OpenForWriting(Target, 0, Target.string());
    if (WriteAll(File.Get(), Bytes) != Bytes.size() || !File.Close())
        RaiseWriteError(Target, SystemReason());
}

// A temporary file of its own beside Path.
TUniqueFd CreateTemporaryBeside(const std::filesystem::path& Path, std::filesystem::path& Temporary)
{
    // Shared by all threads of the process, so two writers of a.json in process 42 get different
    // names, such as .a.json.tmp-42-0 and .a.json.tmp-42-1.
    static std::atomic<unsigned> Counter = 0;
    for (;;) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about the same text built with +.
        std::string Name = ".";
        Name.append(Path.filename().string()).append(".tmp-").append(std::to_string(getpid()));
        Name.append("-").append(std::to_string(Counter++));
        Temporary = Path.parent_path() / Name;
        TUniqueFd File(open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (File || errno != EEXIST)
            return File; // a stale one from a killed run of the same process id: try the next name
    }
}

void SyncFolder(const std::filesystem::path& Path)
{
    const std::filesystem::path Folder = Path.parent_path().empty() ? "." : Path.parent_path();
    // A rename changes the folder, so the folder needs a flush of its own to outlast a power
    // failure.
    const TUniqueFd Directory(open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Only for durability: the rename itself has succeeded.
    if (Directory)
        fsync(Directory.Get());
}

}

void WriteWholeFile(const std::filesystem::path& Target, std::string_view Bytes)
{
    if (Target == "-") {
        if (WriteAll(STDOUT_FILENO, Bytes) != Bytes.size())
            RaiseWriteError(DisplayName(Target), SystemReason());
        return;
    }
    // Renaming over a link would replace the link itself, so the temporary file is made beside the
    // file it leads to.
    const std::filesystem::path Path = FollowLinks(Target);
    struct stat Status {};
    const bool Exists = stat(Path.c_str(), &Status) == 0;
    if (Exists && !S_ISREG(Status.st_mode))
        return WriteInPlace(Target, Bytes);

    std::filesystem::path Temporary;
    TUniqueFd File = CreateTemporaryBeside(Path, Temporary);
    if (!File)
        RaiseWriteError(Target, SystemReason());
    // The order matters: the rename comes last, once mode, bytes, flush and close have all
    // succeeded. The chain stops at the first failure, which leaves its errno for the reason
    // below. The mask keeps the permission bits and drops the file type; a new target keeps the
    // mode the open gave it.
    const bool Written = (!Exists || fchmod(File.Get(), Status.st_mode & 07777) == 0)
        && WriteAll(File.Get(), Bytes) == Bytes.size() && fsync(File.Get()) == 0 && File.Close()
        && rename(Temporary.c_str(), Path.c_str()) == 0;
    if (!Written) {
        // Saved first, because unlink can change errno.
        const std::string Reason = SystemReason();
        unlink(Temporary.c_str());
        RaiseWriteError(Target, Reason);
    }
    SyncFolder(Path);
}

void WriteWholeFile(const std::filesystem::path& Target, const std::function<void(std::ostream&)>& Write)
{
    std::ostringstream Content;
    // If Write throws, the target has not been touched yet.
    Write(Content);
    WriteWholeFile(Target, Content.str());
}
