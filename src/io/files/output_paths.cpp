/*
 * Checks a set of output paths without opening, creating or emptying a file. CheckOutputPaths
 * takes the outputs in order: CheckWritable looks at one path by itself, then RefuseSameFile
 * compares it with the inputs and with the outputs before it. The comparison rests on IdentityOf,
 * which asks the system for device and inode instead of comparing spellings. The first broken rule
 * throws, so later outputs stay unchecked.
 */
#include "io/files/output_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "io/files/descriptor.h"
#include "io/files/file_error.h"
#include "io/files/process_setup.h"

namespace {

// What a path writes to: an existing file by device and inode, a file to be made by its folder and name.
struct TIdentity {
    dev_t Device;
    ino_t Inode;
    std::string Name;
    bool Shareable;

    // Shareable takes no part: it follows from the file that device and inode already name.
    bool operator==(const TIdentity& Other) const { return Device == Other.Device && Inode == Other.Inode && Name == Other.Name; }
};

std::filesystem::path FolderOf(const std::filesystem::path& Path)
{
    return Path.parent_path().empty() ? "." : Path.parent_path();
}

std::optional<TIdentity> IdentityOf(const std::filesystem::path& Given)
{
    struct stat Status {};
    // An existing file leaves Name empty, so a folder never equals a file to be made inside it,
    // which has the same device and inode but a name.
    if (Given == "-" ? fstat(STDOUT_FILENO, &Status) == 0 : stat(Given.c_str(), &Status) == 0)
        return TIdentity{Status.st_dev, Status.st_ino, {}, S_ISCHR(Status.st_mode)};
    if (Given == "-")
        return std::nullopt;
    // Links are followed first, so a dangling link and its target's own path give the same folder
    // and name.
    const std::filesystem::path Path = FollowLinks(Given);
    if (stat(FolderOf(Path).c_str(), &Status) != 0)
        return std::nullopt;
    return TIdentity{Status.st_dev, Status.st_ino, Path.filename().string(), false};
}

void CheckWritable(const TOutputPath& Output)
{
    const std::string Name = DisplayName(Output.Path);
    if (Output.Path.empty())
        throw minebots::FileError(Output.Option + " names no file", {}, {});
    if (Output.Path == "-") {
        const int Flags = fcntl(STDOUT_FILENO, F_GETFL);
        // A closed standard output may by now be /dev/null opened for reading, so this test comes
        // before the access mode to give the true reason.
        if (Flags < 0 || StandardOutputWasClosed())
            RaiseWriteError(Name, "it is closed");
        if ((Flags & O_ACCMODE) == O_RDONLY)
            RaiseWriteError(Name, "it is open for reading only");
        return;
    }
    const std::filesystem::path Path = FollowLinks(Output.Path);
    const std::filesystem::path Folder = FolderOf(Path);
    struct stat Status {};
    if (stat(Path.c_str(), &Status) == 0) {
        if (S_ISDIR(Status.st_mode)) {
            // The stat succeeded and set no errno, so the reason is set by hand for SystemReason.
            errno = EISDIR;
            RaiseWriteError(Name, SystemReason());
        }
        if (access(Path.c_str(), W_OK) != 0)
            RaiseWriteError(Name, SystemReason());
        // Rows, devices and pipes are written in place and need nothing of the folder. A regular
        // file written whole goes on to the folder checks, as does a file not there yet.
        if (Output.Kind == TOutputKind::Rows || !S_ISREG(Status.st_mode))
            return;
    } else if (errno != ENOENT) {
        RaiseWriteError(Name, SystemReason());
    }
    if (stat(Folder.c_str(), &Status) != 0)
        RaiseWriteError(Name, SystemReason());
    if (!S_ISDIR(Status.st_mode)) {
        errno = ENOTDIR;
        RaiseWriteError(Name, SystemReason());
    }
    if (access(Folder.c_str(), W_OK | X_OK) != 0)
        RaiseWriteError(Name, "its folder cannot be written (" + SystemReason() + ")");
}

std::string Describe(const TNamedPath& Named)
{
    return Named.Option + " " + Named.Path.string();
}

void RefuseSameFile(const TNamedPath& First, const TNamedPath& Second)
{
    const std::optional<TIdentity> A = IdentityOf(First.Path);
    const std::optional<TIdentity> B = IdentityOf(Second.Path);
    if (A && B && *A == *B && !A->Shareable)
        throw minebots::FileError(Describe(First) + " and " + Describe(Second) + " are the same file", {}, {});
}

}

void CheckOutputPaths(const std::vector<TOutputPath>& Outputs, const std::vector<TNamedPath>& Inputs)
{
    for (size_t i = 0; i < Outputs.size(); ++i) {
        CheckWritable(Outputs[i]);
        for (const TNamedPath& Input : Inputs)
            if (Input.Option != Outputs[i].MayReplace)
                RefuseSameFile(Input, Outputs[i]);
        // Looking only at earlier outputs compares each pair once.
        for (size_t j = 0; j < i; ++j)
            RefuseSameFile(Outputs[j], Outputs[i]);
    }
}
