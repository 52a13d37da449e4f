#include "core/simulation/settings_at_fault.h"

#include <algorithm>

#include "core/agent/minesweeper.h"
#include "core/foundation/errors.h"
#include "core/neural/neural_net.h"
#include "core/simulation/world.h"

namespace {

bool StartsWith(const std::string& Text, const std::string& Start)
{
    return Text.compare(0, Start.size(), Start) == 0;
}

// Empty when no setting is known to be at fault.
std::string SettingsAtFault(const std::string& Message, const TController& Controller)
{
    const TParams& Settings = Controller.Settings;
    // What the tracks read: the left one first, then the right one.
    const int32_t TrackOutputs = 2;
    if (Message == InvalidInputCountMessage && !Controller.Sweepers.empty())
        return "iNumInputs is " + std::to_string(Settings.iNumInputs) + "; a sweeper gives "
            + std::to_string(Controller.Sweepers.front().SensedInputs(Controller.Mines).Count());
    const bool IndexError = StartsWith(Message, "List index out of bounds");
    if ((IndexError || Message == InvalidOutputCountMessage) && Settings.iNumOutputs < TrackOutputs)
        return "iNumOutputs is " + std::to_string(Settings.iNumOutputs) + "; a sweeper needs " + std::to_string(TrackOutputs)
            + ", one for each track";
    if (IndexError && int64_t{Settings.iNumElite} * Settings.iNumCopiesElite > Settings.iNumSweepers)
        return "iNumElite " + std::to_string(Settings.iNumElite) + " \u00d7 iNumCopiesElite "
            + std::to_string(Settings.iNumCopiesElite) + " is more than iNumSweepers " + std::to_string(Settings.iNumSweepers);
    if (Message == DivisionByZeroMessage && Settings.dActivationResponse == 0)
        return "dActivationResponse is 0";
    if (Message == InvalidOperationMessage && Settings.iNumMines == 0)
        return "iNumMines is 0; a sweeper steers towards the closest mine";
    return {};
}

}

std::string WithTheSettingsAtFault(const std::string& Message, const TController& Controller)
{
    const std::string Fault = SettingsAtFault(Message, Controller);
    return Fault.empty() ? Message : Message + " (" + Fault + ")";
}

void CheckFirstGeneration(const TParams& Settings)
{
    TWorld Probe(Settings, 0);
    TController& Controller = Probe.Controller;
    try {
        Controller.Update();
        // Breeding fails on the settings, not on what the frames between earned.
        Controller.Ticks = std::max(Controller.Ticks, Settings.iNumTicks);
        Controller.Update();
    } catch (const TMinebotsError& Failure) {
        throw TMinebotsError(WithTheSettingsAtFault(Failure.what(), Controller));
    }
}
