#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "core/foundation/settings_warnings.h"

inline constexpr const char* MissingIniMessage = "Couldn't find the ini file!!!!";

// Every tunable quantity of the simulation. Fields read from the file are
// named like their keys; a missing or unreadable key reads as 0.
class TParams {
public:
    double dBias = 0;
    double dActivationResponse = 0;
    double dMutationRate = 0;
    double dMaxPerturbation = 0;
    double dCrossoverRate = 0;
    double dMaxTurnRate = 0;
    double dMaxSpeed = 0; // loaded, used by nothing
    double DoubleBaseAngle = 2 * std::numbers::pi;
    double dMineScale = 0;
    double BaseAngle = std::numbers::pi; // start headings cover the full turn
    int32_t iNumHidden = 0;
    int32_t WindowWidth = 400;
    int32_t iNumMines = 0;
    int32_t iNumInputs = 0;
    int32_t iFramesPerSecond = 0;
    int32_t iNeuronsPerHiddenLayer = 0;
    int32_t WindowHeight = 400;
    int32_t iNumElite = 0;
    int32_t iNumTicks = 0;
    int32_t iSweeperScale = 0;
    int32_t iNumCopiesElite = 0;
    int32_t iNumOutputs = 0;
    int32_t iNumSweepers = 0;

    // Reads the section "Settings" of INI text; what it cannot use goes to Warnings. Given counts the
    // settings that the text names in that section, read or not.
    static TParams FromText(std::string_view Text, TSettingsWarnings* Warnings = nullptr, size_t* Given = nullptr);
};

// Text without the blanks around it, as the settings file reads its names and values.
std::string_view Trimmed(std::string_view Text);
