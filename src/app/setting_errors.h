#pragma once

#include <string>

#include "core/simulation/controller.h"

// The error's own text and, where settings that do not fit together caused it, which ones and why:
// "Invalid number of inputs passed to TNeuralNet.Update!!! (iNumInputs is 5; a sweeper gives 4)".
std::string WithTheSettingsAtFault(const std::string& Message, const TController& Controller);
