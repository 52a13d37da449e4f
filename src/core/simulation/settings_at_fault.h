#pragma once

#include <string>

#include "core/simulation/controller.h"

// The error's own text and, where settings that do not fit together caused it, which ones and why:
// "Invalid number of inputs passed to TNeuralNet.Update!!! (iNumInputs is 5; a sweeper gives 4)".
std::string WithTheSettingsAtFault(const std::string& Message, const TController& Controller);

// Runs the first frame and the first generation's end of a world of Settings, so that settings that
// would fail there fail before a run starts; raises TMinebotsError with the text the run would show.
void CheckFirstGeneration(const TParams& Settings);
