/*
 * Supplies a table of settings files with the outcome expected from the headless and the window
 * program, for parameterised tests. Text builds a case's file from the shipped settings, shortened
 * by Base, with the case's edits laid over them. PrintTo and CaseName give each case a readable
 * name in the test output. The expected messages are compared as whole texts, so they quote the
 * shipped numbers where a case leaves those alone.
 */
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/foundation/params.h"
#include "core/foundation/setting_keys.h"
#include "io/files/settings_file.h"

// Settings files that make no sense, and what each program must do with them.
namespace BadSettings {

enum class TFile { Edited, Missing, Empty, NoSection };

// Where the window program meets the error: before its window exists, or while running (then it is
// shown once and the window stays). FirstGeneration: settings that would fail in the first frame or at
// the first generation's end, which both programs refuse before a run starts and a window given such a
// world meets while running.
enum class TWindowStage { Startup, FirstGeneration, Running, None };

struct TCase {
    // Also the source of the test's name, so it must stay distinct once CaseName has replaced its
    // spaces.
    const char* Name;
    TFile File;
    // Laid over Base by key; empty where the kind of file is itself the point.
    std::map<std::string, std::string> Edits;
    const char* HeadlessError; // nullptr: a clean run
    TWindowStage WindowStage;
    // nullptr where WindowStage is None. It can be set while HeadlessError is nullptr, as with a
    // frame rate of 0, which only the window minds.
    const char* WindowError;
};

// The shipped settings, small and quick so that errors at a generation end come soon.
inline std::map<std::string, std::string> Base()
{
    // Starting from the shipped file and the list of keys, a setting added to both appears here by
    // itself.
    const TParams Shipped = ParamsFromFile(DefaultParamsPath());
    std::map<std::string, std::string> Result;
    for (const TSettingKey& Setting : SettingKeys())
        std::visit(
            [&](auto Field) {
                // The shortest exact form of a double takes at most 24 characters, so 32 are
                // enough. to_chars writes no terminating zero, hence the string made from the two
                // ends.
                char Text[32];
                Result[std::string(Setting.Name)]
                    = std::string(Text, std::to_chars(Text, Text + sizeof(Text), Shipped.*Field).ptr);
            },
            Setting.Field);
    Result["iFramesPerSecond"] = "1000";
    // At 1000 frames a second, 30 ticks bring a generation's end after about 0.03 seconds.
    Result["iNumTicks"] = "30";
    return Result;
}

// Also the outcome for files and values that cannot be read, since the number of sweepers then
// counts as 0.
inline const char* const NoSweepers = "iNumSweepers is 0: at least one sweeper is needed";
inline const char* const NoMines = "Invalid floating point operation (iNumMines is 0; a sweeper steers towards the closest mine)";
inline const char* const FiveInputs
    = "Invalid number of inputs passed to TNeuralNet.Update!!! (iNumInputs is 5; a sweeper gives 4)";
// One output has only index 0, so the second track fails at index 1; with no outputs the first
// track already fails at index 0.
inline const char* const OneOutput = "List index out of bounds (1) (iNumOutputs is 1; a sweeper needs 2, one for each track)";
inline const char* const NoOutputs = "List index out of bounds (0) (iNumOutputs is 0; a sweeper needs 2, one for each track)";
inline const char* const NoActivationResponse = "Floating point division by zero (dActivationResponse is 0)";
// 32 × 1 elite places among 30 sweepers leave 30 - 32 = -2, the index in the message. The text
// depends on the shipped iNumSweepers and iNumCopiesElite, which the case does not edit.
inline const char* const EliteTooLarge
    = "List index out of bounds (-2) (iNumElite 32 \u00d7 iNumCopiesElite 1 is more than iNumSweepers 30)";

// 4294967326 is 2^32 + 30: cut to 32 bits it would be 30 and run cleanly, so NoSweepers shows that
// it is refused instead. In the hexadecimal case 0x1E is 30 and $28 is 40; read as 0 they would
// end in an error, so the clean run proves them understood. One elite in four copies takes 4 of 30
// places and fits.
inline const std::vector<TCase> Cases = {
    {"no file", TFile::Missing, {}, "Couldn't find the ini file!!!!", TWindowStage::Startup, "Couldn't find the ini file!!!!"},
    {"empty file", TFile::Empty, {}, NoSweepers, TWindowStage::Startup, NoSweepers},
    {"no section Settings", TFile::NoSection, {}, NoSweepers, TWindowStage::Startup, NoSweepers},
    {"no sweepers", TFile::Edited, {{"iNumSweepers", "0"}}, NoSweepers, TWindowStage::Startup, NoSweepers},
    {"negative sweepers", TFile::Edited, {{"iNumSweepers", "-3"}}, "iNumSweepers is -3: at least one sweeper is needed",
        TWindowStage::Startup, "iNumSweepers is -3: at least one sweeper is needed"},
    {"no mines", TFile::Edited, {{"iNumMines", "0"}}, NoMines, TWindowStage::FirstGeneration, NoMines},
    {"five inputs", TFile::Edited, {{"iNumInputs", "5"}}, FiveInputs, TWindowStage::FirstGeneration, FiveInputs},
    {"one output", TFile::Edited, {{"iNumOutputs", "1"}}, OneOutput, TWindowStage::FirstGeneration, OneOutput},
    {"no outputs", TFile::Edited, {{"iNumOutputs", "0"}}, NoOutputs, TWindowStage::FirstGeneration, NoOutputs},
    {"negative hidden layers", TFile::Edited, {{"iNumHidden", "-1"}}, "iNumHidden is -1: a network count cannot be negative",
        TWindowStage::Startup, "iNumHidden is -1: a network count cannot be negative"},
    {"zero activation response", TFile::Edited, {{"dActivationResponse", "0"}}, NoActivationResponse,
        TWindowStage::FirstGeneration, NoActivationResponse},
    // Fails at the first generation's end.
    {"elite larger than the population", TFile::Edited, {{"iNumElite", "32"}}, EliteTooLarge, TWindowStage::FirstGeneration,
        EliteTooLarge},
    {"one elite in four copies", TFile::Edited, {{"iNumElite", "1"}, {"iNumCopiesElite", "4"}}, nullptr, TWindowStage::None,
        nullptr},
    {"no ticks", TFile::Edited, {{"iNumTicks", "0"}}, nullptr, TWindowStage::None, nullptr},
    {"negative ticks", TFile::Edited, {{"iNumTicks", "-5"}}, nullptr, TWindowStage::None, nullptr},
    {"no frame rate", TFile::Edited, {{"iFramesPerSecond", "0"}}, nullptr, TWindowStage::Running,
        "No FPS set in timer, \"Doh!\""},
    {"negative frame rate", TFile::Edited, {{"iFramesPerSecond", "-5"}}, nullptr, TWindowStage::None, nullptr},
    {"hexadecimal", TFile::Edited, {{"iNumSweepers", "0x1E"}, {"iNumMines", "$28"}}, nullptr, TWindowStage::None, nullptr},
    {"a fraction", TFile::Edited, {{"iNumSweepers", "2.5"}}, NoSweepers, TWindowStage::Startup, NoSweepers},
    {"out of the 32-bit range", TFile::Edited, {{"iNumSweepers", "4294967326"}}, NoSweepers, TWindowStage::Startup, NoSweepers},
    {"not a number", TFile::Edited, {{"iNumSweepers", "thirty"}}, NoSweepers, TWindowStage::Startup, NoSweepers},
    {"real not a number", TFile::Edited, {{"dMutationRate", "often"}, {"dMaxTurnRate", "1e999"}}, nullptr, TWindowStage::None,
        nullptr},
};

// The file's text; Missing gives none.
inline std::string Text(const TCase& Case)
{
    if (Case.File == TFile::Empty)
        return "";
    std::map<std::string, std::string> Settings = Base();
    // An edit replaces the value from Base, or adds the key if Base lacks it.
    for (const auto& [Key, Value] : Case.Edits)
        Settings[Key] = Value;
    std::ostringstream Text;
    Text << (Case.File == TFile::NoSection ? "[Setup]\n" : "[Settings]\n");
    // The map gives the keys in alphabetical order, whatever their order in the shipped file.
    for (const auto& [Key, Value] : Settings)
        Text << Key << '=' << Value << '\n';
    return Text.str();
}

// GoogleTest finds this through the namespace of TCase, so it must stay in BadSettings. Without it
// a failing case would be printed as raw bytes.
inline void PrintTo(const TCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name;
}

// A test name from the case's name.
inline std::string CaseName(const ::testing::TestParamInfo<TCase>& Info)
{
    // GoogleTest allows only letters, digits and underscores in such names, so "no section
    // Settings" becomes "no_section_Settings". The cast to unsigned char is needed because isalnum
    // is undefined for negative values.
    std::string Name = Info.param.Name;
    std::replace_if(
        Name.begin(), Name.end(), [](char C) { return !std::isalnum(static_cast<unsigned char>(C)); }, '_');
    return Name;
}

}
