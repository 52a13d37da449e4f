// A whole-file write reaches the disk before its rename: watched at the system calls themselves, which
// this test program takes over and passes on.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "io/files/whole_file.h"

namespace {

// The files synced and renamed while a test watches, by inode, in the order of the calls.
struct TCall {
    std::string Name;
    ino_t File;
};
bool Watching = false;
std::vector<TCall> Calls;

template <typename TFunction> TFunction* Next(const char* Name)
{
    return reinterpret_cast<TFunction*>(dlsym(RTLD_NEXT, Name));
}

}

extern "C" int fsync(int Fd)
{
    struct stat Status {};
    if (Watching && fstat(Fd, &Status) == 0)
        Calls.push_back({"fsync", Status.st_ino});
    return Next<int(int)>("fsync")(Fd);
}

extern "C" int rename(const char* From, const char* To) noexcept
{
    struct stat Status {};
    if (Watching && stat(From, &Status) == 0)
        Calls.push_back({"rename", Status.st_ino});
    return Next<int(const char*, const char*)>("rename")(From, To);
}

TEST(WholeFileSyncTest, TheContentIsSyncedBeforeTheRename)
{
    const std::filesystem::path Target = std::filesystem::temp_directory_path() / ("minebots-sync-" + std::to_string(getpid()));
    Watching = true;
    WriteWholeFile(Target, "content");
    Watching = false;
    std::filesystem::remove(Target);
    const auto Renamed = std::ranges::find(Calls, std::string("rename"), &TCall::Name);
    ASSERT_NE(Renamed, Calls.end());
    std::vector<std::string> OfTheRenamedFile;
    for (const TCall& Call : Calls)
        if (Call.File == Renamed->File)
            OfTheRenamedFile.push_back(Call.Name);
    EXPECT_EQ(OfTheRenamedFile, (std::vector<std::string>{"fsync", "rename"}));
}
