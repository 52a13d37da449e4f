#pragma once

#include <optional>
#include <string>

#include "core/foundation/faults.h"
#include "core/simulation/controller.h"

// Where settings that do not fit together caused Failure, the error that names them, of the first
// setting it names: "Invalid number of inputs passed to TNeuralNet.Update!!! (iNumInputs is 5; a
// sweeper gives 4)"; nothing where no setting is known to be at fault.
std::optional<minebots::SettingsError> SettingsAtFault(const minebots::Error& Failure, const TController& Controller);

// Runs the first frame and the first generation's end of a world of Settings, so that settings that
// would fail there fail before a run starts; raises minebots::SettingsError with the text the run would show,
// or minebots::Error where no setting is known to be at fault.
void CheckFirstGeneration(const TParams& Settings);
