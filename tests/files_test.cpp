// The file rules that later outputs (checkpoints, batch files) rely on, tested in-process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "io/files/file_error.h"
#include "io/files/input_file.h"
#include "io/files/output_paths.h"
#include "io/files/whole_file.h"

namespace fs = std::filesystem;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// Exercises reading whole inputs, replacing whole outputs and comparing output paths on real files
// in a folder of its own. The process id in the folder's name keeps test processes that run at
// once apart. The constructor makes the folder and the destructor removes it with its contents, so
// a test leaves nothing for the next one. Error messages are compared in full, with paths spelled
// as the caller gave them.
class FilesTest : public ::testing::Test {
protected:
    FilesTest() : Folder(fs::temp_directory_path() / ("minebots-files-" + std::to_string(getpid())))
    {
        fs::create_directories(Folder);
    }
    ~FilesTest() override { fs::remove_all(Folder); }

    std::string Read(const std::string& Name) const
    {
        std::ostringstream Text;
        // The temporary stream lives to the end of this statement, long enough to be copied out. A
        // missing file gives an empty string, just as an empty file does.
        Text << std::ifstream(Folder / Name, std::ios::binary).rdbuf();
        return Text.str();
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> Result;
        for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
            Result.push_back(Entry.path().filename().string());
        // A directory iterator has no set order, so the names are sorted to compare the same way
        // on every run.
        std::ranges::sort(Result);
        return Result;
    }

    const fs::path Folder;
};

}

TEST_F(FilesTest, AMissingInputIsNoneOrAnErrorThatNamesIt)
{
    EXPECT_EQ(ReadInputFileIfPresent(Folder / "missing", 10), std::nullopt);
    EXPECT_THAT([&] { ReadInputFile(Folder / "missing", 10); },
        ThrowsMessage<minebots::FileError>(
            StrEq("cannot read " + (Folder / "missing").string() + ": No such file or directory")));
    // The length of 3 keeps the zero byte; without it the string would end after "a". The unnamed
    // stream closes at the end of the statement, so the bytes are on file before the next line
    // reads them.
    std::ofstream(Folder / "present", std::ios::binary) << std::string("a\0b", 3);
    EXPECT_EQ(ReadInputFile(Folder / "present", 10), std::string("a\0b", 3));
}

TEST_F(FilesTest, AWriterThatFailsLeavesTheOldFileAndNoTemporaryOne)
{
    WriteWholeFile(Folder / "out.json", "old");
    // The writer throws after it has put out some text, so a half-written file would show if the
    // target itself were opened for writing.
    EXPECT_THROW(WriteWholeFile(Folder / "out.json",
                     [](std::ostream& Out) {
                         Out << "half";
                         throw minebots::Error("the writer failed");
                     }),
        minebots::Error);
    EXPECT_EQ(Read("out.json"), "old");
    WriteWholeFile(Folder / "out.json", [](std::ostream& Out) { Out << "new"; });
    EXPECT_EQ(Read("out.json"), "new");
    // One name after a failed and a finished write: a temporary file left by either would be a
    // second entry.
    EXPECT_EQ(Names(), std::vector<std::string>{"out.json"});
}

TEST_F(FilesTest, EveryPairOfOutputsAndEveryInputIsCompared)
{
    const std::string A = (Folder / "a").string();
    // Differs from A as text but leads to the same file, so comparing strings would miss the
    // clash.
    const std::string Spelled = (Folder / "." / "a").string();
    EXPECT_NO_THROW(CheckOutputPaths({{{"--one", A}, TOutputKind::Rows}, {{"--two", Folder / "b"}, TOutputKind::WholeFile}}));
    EXPECT_THAT(
        [&] {
            // The clash is between the first and the third output, which are not neighbours, and
            // neither path exists on disk yet.
            CheckOutputPaths({{{"--one", A}, TOutputKind::Rows}, {{"--two", Folder / "b"}, TOutputKind::WholeFile},
                {{"--three", Spelled}, TOutputKind::WholeFile}});
        },
        ThrowsMessage<minebots::FileError>(StrEq("--one " + A + " and --three " + Spelled + " are the same file")));
    std::ofstream(Folder / "a") << "input";
    EXPECT_THAT(
        [&] {
            CheckOutputPaths({{{"--out", Spelled}, TOutputKind::WholeFile}}, {{"--resume", A}});
        },
        ThrowsMessage<minebots::FileError>(StrEq("--resume " + A + " and --out " + Spelled + " are the same file")));
    EXPECT_NO_THROW(CheckOutputPaths({{{"--one", "/dev/null"}, TOutputKind::Rows}, {{"--two", "/dev/null"}, TOutputKind::Rows}}))
        << "a character device may be shared";
    EXPECT_THAT(
        [&] {
            CheckOutputPaths({{{"--out", ""}, TOutputKind::Rows}});
        },
        ThrowsMessage<minebots::FileError>(StrEq("--out names no file")));
}
