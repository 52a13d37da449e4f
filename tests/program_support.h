#pragma once

// Helpers of the tests that run the two programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/foundation/params.h"
#include "process.h"

inline const std::string Headless = MINEBOTS_HEADLESS;
inline const std::string Window = MINEBOTS_WINDOW;

// Eight sweepers and 100 ticks: a generation in a moment.
inline const char* const SmallSettings
    = "[Settings]\niFramesPerSecond=60\niNumInputs=4\niNumHidden=1\niNeuronsPerHiddenLayer=6\niNumOutputs=2\n"
      "dActivationResponse=1\ndBias=-1\ndMaxTurnRate=0.3\ndMaxSpeed=2\niSweeperScale=5\niNumMines=10\n"
      "iNumSweepers=8\niNumTicks=100\ndMineScale=2\ndCrossoverRate=0.7\ndMutationRate=0.1\n"
      "dMaxPerturbation=0.3\niNumElite=2\niNumCopiesElite=1\n";

inline std::vector<std::vector<std::string>> Rows(const std::string& Csv)
{
    std::vector<std::vector<std::string>> Result;
    std::istringstream Lines(Csv);
    for (std::string Line; std::getline(Lines, Line);) {
        std::vector<std::string> Fields;
        std::istringstream Cells(Line);
        for (std::string Cell; std::getline(Cells, Cell, ',');)
            Fields.push_back(Cell);
        Result.push_back(Fields);
    }
    return Result;
}

inline size_t LineCount(const std::string& Text)
{
    return static_cast<size_t>(std::count(Text.begin(), Text.end(), '\n'));
}

// Standard error without the warnings about the settings file, which come before any error.
inline std::string WithoutWarnings(const std::string& Errors)
{
    std::istringstream Lines(Errors);
    std::string Result;
    for (std::string Line; std::getline(Lines, Line);)
        if (Line.find(": line ") == std::string::npos && Line.find(" more warning") == std::string::npos)
            Result += Line + '\n';
    return Result;
}

// Status 1 and, after any warnings, one line on stderr from the named program that holds Message
// (two for a missing settings file, whose second line names the path looked for).
inline void ExpectOneErrorLine(
    const TProgramResult& Result, const std::string& Message, const std::string& Program = "minebots-headless")
{
    const std::string Start = Result.Errors.substr(0, 1000);
    const std::string Error = WithoutWarnings(Result.Errors);
    EXPECT_EQ(Result.Status, 1) << Start;
    EXPECT_TRUE(Error.starts_with(Program + ": ")) << Start;
    EXPECT_NE(Error.find(Message), std::string::npos) << Message << " is not in " << Start;
    EXPECT_EQ(LineCount(Error), Message.starts_with(MissingIniMessage) ? 2u : 1u) << Start;
}

// Status 2 and one line on stderr that holds Message: the command line was refused.
inline void ExpectUsageError(const TProgramResult& Result, const std::string& Message)
{
    const std::string Start = Result.Errors.substr(0, 1000);
    EXPECT_EQ(Result.Status, 2) << Start;
    EXPECT_TRUE(Result.Errors.starts_with("minebots-headless: ")) << Start;
    EXPECT_NE(Result.Errors.find(Message), std::string::npos) << Message << " is not in " << Start;
    EXPECT_EQ(LineCount(Result.Errors), 1u) << Start;
    EXPECT_EQ(Result.Output, "");
}

// A folder with the small settings, and the headless runner reading them.
class TProgramFolderTest : public ::testing::Test {
protected:
    TProgramFolderTest() { WriteFile(Folder / "Params.ini", SmallSettings); }

    std::string At(const std::string& Name) const { return (Folder / Name).string(); }

    std::vector<std::string> HeadlessCommand(std::vector<std::string> Arguments) const
    {
        Arguments.insert(Arguments.begin(), {Headless, "--params", At("Params.ini")});
        return Arguments;
    }

    TProgramResult RunHeadless(std::vector<std::string> Arguments, TProgramSetup Setup = {}) const
    {
        return RunProgram(HeadlessCommand(std::move(Arguments)), std::move(Setup));
    }

    TTemporaryDirectory Folder;
};
