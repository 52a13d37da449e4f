/*
 * Puts JSON files through the reader and the writer in a fresh temporary folder, under a size
 * limit passed with each call. Bad content must raise a minebots::Error whose whole text is the
 * path, a colon and the reason. The second test ties the two functions together: what the writer
 * accepts, the reader must give back equal under the same limit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/foundation/faults.h"
#include "io/checkpoint/json_file.h"
#include "process.h"

using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(JsonFileTest, EachBadFileGivesOneLineNamingIt)
{
    const TTemporaryDirectory Folder;
    // The byte in a syntax error counts from 1. In "[Settings]" the bracket opens an array and the
    // S at byte 2 cannot start a value; in {"x": NaN} the N is the seventh byte.
    const struct {
        const char* Name;
        const char* Bytes;
        const char* Message;
    } Cases[] = {
        {"empty.json", "", "the file is empty"},
        {"truncated.json", "{\"format\": \"minebots-checkpoint\", \"random\": [1, 2",
            "the file is truncated: it ends in the middle of the JSON text"},
        {"text.json", "[Settings]\niNumTicks=2000\n", "not JSON: a syntax error at byte 2"},
        {"nan.json", "{\"x\": NaN}", "not JSON: a syntax error at byte 7"},
        {"huge.json", "{\"x\": 1e400}", "it holds a number beyond the range of a double, not a finite number"},
    };
    for (const auto& Case : Cases) {
        const std::filesystem::path Path = Folder / Case.Name;
        WriteFile(Path, Case.Bytes);
        EXPECT_THAT(
            [&] { ReadJsonFile(Path, 1000); }, ThrowsMessage<minebots::Error>(StrEq(Path.string() + ": " + Case.Message)));
    }
    // What keeps a file from being read at all is said as for every input file.
    EXPECT_THAT([&] { ReadJsonFile(Folder / "missing.json", 1000); },
        ThrowsMessage<minebots::Error>(
            StrEq("cannot read " + (Folder / "missing.json").string() + ": No such file or directory")));
}

TEST(JsonFileTest, AFileIsWrittenOnlyIfItCanBeReadAgain)
{
    const TTemporaryDirectory Folder;
    const std::filesystem::path Path = Folder / "kept.json";
    const nlohmann::ordered_json Document = {{"weights", std::vector<double>(10, 0.25)}};
    WriteJsonFile(Path, Document, 1000);
    EXPECT_EQ(ReadJsonFile(Path, 1000), Document);
    // The reader would refuse a larger one: the file stays as it was.
    const nlohmann::ordered_json Larger = {{"weights", std::vector<double>(1000, 0.25)}};
    // A thousand weights of four characters take at least 4000 bytes, past the limit of 1000,
    // while the ten written before fit.
    EXPECT_THAT([&] { WriteJsonFile(Path, Larger, 1000); },
        ThrowsMessage<minebots::Error>(StartsWith("cannot write " + Path.string() + ": it would be larger than the ")));
    EXPECT_EQ(ReadJsonFile(Path, 1000), Document);
}
