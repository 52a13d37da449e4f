/*
 * Tests how settings text becomes numbers, first through the two value parsers alone, then through
 * TParams loaded from text and from files. Malformed, missing or out-of-range values become 0
 * without an error, so a loaded 0 does not tell whether the text was wrong or said 0. A path that
 * is missing or is a folder raises an error instead.
 */
#include "core/foundation/params.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "core/foundation/ini_values.h"
#include "io/files/settings_file.h"
#include "support.h"

TEST(IniValuesTest, IntegersAreDecimalOrHexadecimalInsideTheSignedRange)
{
    // The whole text must be a number, so 12abc gives 0 and not 12. Values outside the 32-bit
    // signed range give 0 as well: they are neither clamped nor wrapped, so $FFFFFFFF does not
    // become -1. A sign is allowed only before decimal digits.
    const std::pair<const char*, int32_t> Cases[] = {
        {"30", 30},
        {"+30", 30},
        {"-7", -7},
        {"0x1E", 30},
        {"0X1e", 30},
        {"$1E", 30},
        {"$7FFFFFFF", INT_MAX},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"$FFFFFFFF", 0},
        {"4294967296", 0},
        {"2.5", 0},
        {"abc", 0},
        {"", 0},
        {"0x", 0},
        {"$", 0},
        {"-", 0},
        {"--1", 0},
        {"+-1", 0},
        {"-$1E", 0},
        {"1 2", 0},
        {"12abc", 0},
        {"0x1G", 0},
        {"1e3", 0},
    };
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(ParseIniInteger(Text), Expected) << '"' << Text << '"';
}

TEST(IniValuesTest, RealsAreDecimalWithSignFractionAndExponent)
{
    // Digits may be missing on one side of the point but not on both. Forms that common C++
    // parsers accept, such as inf, nan and hexadecimal 0x1p3, count as malformed here, and so does
    // 1e999, which is too large for a double.
    const std::pair<const char*, double> Cases[] = {
        {"0.7", 0.7},
        {"-1", -1},
        {"+2.5", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {"1e-3", 0.001},
        {"2E+2", 200},
        {"-1.5e1", -15},
        {"abc", 0},
        {"", 0},
        {"1,5", 0},
        {"inf", 0},
        {"nan", 0},
        {"1e999", 0},
        {"0x1p3", 0},
        {"1e", 0},
        {"++1", 0},
        {"+-1", 0},
        {".", 0},
        {"1.2.3", 0},
        {" 1", 0},
    };
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(ParseIniReal(Text), Expected) << '"' << Text << '"';
}

TEST(ParamsTest, ReadsEveryKeyOfTheShippedFile)
{
    const TParams Loaded = ParamsFromFile(DefaultParamsPath());
    EXPECT_EQ(Loaded.iFramesPerSecond, 60);
    EXPECT_EQ(Loaded.iNumInputs, 4);
    EXPECT_EQ(Loaded.iNumHidden, 1);
    EXPECT_EQ(Loaded.iNeuronsPerHiddenLayer, 6);
    EXPECT_EQ(Loaded.iNumOutputs, 2);
    EXPECT_EQ(Loaded.dActivationResponse, 1);
    EXPECT_EQ(Loaded.dBias, -1);
    EXPECT_EQ(Loaded.dMaxTurnRate, 0.3);
    EXPECT_EQ(Loaded.dMaxSpeed, 2);
    EXPECT_EQ(Loaded.iSweeperScale, 5);
    EXPECT_EQ(Loaded.iNumMines, 40);
    EXPECT_EQ(Loaded.iNumSweepers, 30);
    EXPECT_EQ(Loaded.iNumTicks, 2000);
    EXPECT_EQ(Loaded.dMineScale, 2);
    EXPECT_EQ(Loaded.dCrossoverRate, 0.7);
    EXPECT_EQ(Loaded.dMutationRate, 0.1);
    EXPECT_EQ(Loaded.dMaxPerturbation, 0.3);
    EXPECT_EQ(Loaded.iNumElite, 4);
    EXPECT_EQ(Loaded.iNumCopiesElite, 1);
    EXPECT_EQ(Loaded.WindowWidth, 400);
    EXPECT_EQ(Loaded.WindowHeight, 400);
    EXPECT_EQ(Loaded.DoubleBaseAngle, 2 * std::numbers::pi);
}

TEST(ParamsTest, FilesWithoutSettingsLoadAsZeros)
{
    // The texts cover an empty file, keys in another section, keys before any section, and a byte
    // order mark followed by only a comment.
    for (const char* Text : {"", "[Other]\niNumSweepers=30\n", "iNumSweepers=30\n", "\xEF\xBB\xBF\n\n; only a comment\n"}) {
        const TParams Loaded = TParams::FromText(Text);
        EXPECT_EQ(Loaded.iNumSweepers, 0) << Text;
        EXPECT_EQ(Loaded.iNumTicks, 0);
        EXPECT_EQ(Loaded.dMutationRate, 0);
        EXPECT_EQ(Loaded.WindowWidth, 400);
        EXPECT_EQ(Loaded.WindowHeight, 400);
    }
}

TEST(ParamsTest, ValueRulesApplyToTheFile)
{
    // Section and key names ignore case, spaces around the equals sign are dropped, and a comment
    // after a value is cut off, so 0x28 reads as 40. An integer key with 2.5 gives 0 and is not
    // rounded. The window keys have no effect, and iNumOutputs stays 0 because it stands under
    // another section.
    const TParams Loaded = TParams::FromText("[SETTINGS]\n"
                                             "INUMSWEEPERS = $1E\n"
                                             "iNumMines=0x28 ; forty\n"
                                             "iNumTicks=2.5\n"
                                             "dMutationRate=abc\n"
                                             "dCrossoverRate=\n"
                                             "iNumElite=4\n"
                                             "iNumElite=9\n"
                                             "WindowWidth=10\n"
                                             "WindowHeight=20\n"
                                             "[Other]\n"
                                             "iNumOutputs=2\n");
    EXPECT_EQ(Loaded.iNumSweepers, 30);
    EXPECT_EQ(Loaded.iNumMines, 40);
    EXPECT_EQ(Loaded.iNumTicks, 0);
    EXPECT_EQ(Loaded.dMutationRate, 0);
    EXPECT_EQ(Loaded.dCrossoverRate, 0);
    EXPECT_EQ(Loaded.iNumElite, 4) << "the first of repeated keys counts";
    EXPECT_EQ(Loaded.WindowWidth, 400);
    EXPECT_EQ(Loaded.WindowHeight, 400);
    EXPECT_EQ(Loaded.iNumOutputs, 0);
}

TEST(ParamsTest, AMissingFileRaisesWithItsPathAndAFolderIsRefused)
{
    const auto Directory = std::filesystem::temp_directory_path();
    const auto Missing = Directory / "no-such-minebots-Params.ini";
    EXPECT_ERROR(ParamsFromFile(Missing), "Couldn't find the ini file!!!!\n(looked for " + Missing.string() + ")");
    // A missing parent folder is reported like a missing file, with the full path in the message.
    EXPECT_ERROR(ParamsFromFile(Directory / "no-such-folder" / "Params.ini"),
        "Couldn't find the ini file!!!!\n(looked for " + (Directory / "no-such-folder" / "Params.ini").string() + ")");
    EXPECT_ERROR(ParamsFromFile(Directory), "cannot read " + Directory.string() + ": not a regular file (a folder)");
}

TEST(ParamsTest, TheDefaultFileIsTheOneBesideTheExecutable)
{
    // On Linux /proc/self/exe links to the running program, and canonical follows the link to its
    // real folder.
    const auto Expected = std::filesystem::canonical("/proc/self/exe").parent_path() / "Params.ini";
    const auto Saved = std::filesystem::current_path();
    // Moving to another working directory shows that the path does not depend on it. The check is
    // an EXPECT, so a mismatch still lets the old directory be restored for later tests.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    EXPECT_EQ(std::filesystem::weakly_canonical(DefaultParamsPath()), Expected);
    std::filesystem::current_path(Saved);
}
