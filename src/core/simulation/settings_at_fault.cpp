/*
 * Turns a failure inside a running world into an error that names the setting behind it.
 * CheckFirstGeneration steps a throwaway world through a frame and a generation's end, and hands
 * what that raises to SettingsAtFault. FaultySetting then matches the fault's kind against the
 * settings and the sweepers; a match becomes a SettingsError with the original text and the
 * reason, and otherwise the original error goes on.
 */
#include "core/simulation/settings_at_fault.h"

#include <algorithm>

#include "core/agent/minesweeper.h"
#include "core/foundation/number_text.h"
#include "core/neural/neural_net.h"
#include "core/simulation/controller.h"

namespace {

// The setting first named in why it is at fault, and its value.
struct TFaultySetting {
    const char* Key;
    std::string Value;
    std::string Why;
};

std::optional<TFaultySetting> FaultySetting(minebots::Fault Fault, const TController& Controller)
{
    const TParams& Settings = Controller.GetSettings();
    // What the tracks read: the left one first, then the right one.
    const int32_t TrackOutputs = 2;
    // The emptiness test guards front() below; without sweepers this fault names no setting.
    if (Fault == minebots::Fault::InvalidInputCount && !Controller.GetSweepers().empty())
        return TFaultySetting{"iNumInputs", std::to_string(Settings.iNumInputs),
            "iNumInputs is " + std::to_string(Settings.iNumInputs) + "; a sweeper gives "
                + std::to_string(Controller.GetSweepers().front().SensedInputs(Controller.GetMines()).Count())};
    const bool IndexError = Fault == minebots::Fault::IndexOutOfBounds;
    // An index error may come from missing outputs or from surplus elite copies, so the elite are
    // blamed only once there are at least two outputs.
    if ((IndexError || Fault == minebots::Fault::InvalidOutputCount) && Settings.iNumOutputs < TrackOutputs)
        return TFaultySetting{"iNumOutputs", std::to_string(Settings.iNumOutputs),
            "iNumOutputs is " + std::to_string(Settings.iNumOutputs) + "; a sweeper needs " + std::to_string(TrackOutputs)
                + ", one for each track"};
    // Multiplied in 64 bits, since two int32_t counts can overflow. With 4 elite, 3 copies and 10
    // sweepers, 12 > 10 names iNumElite.
    if (IndexError && int64_t{Settings.iNumElite} * Settings.iNumCopiesElite > Settings.iNumSweepers)
        return TFaultySetting{"iNumElite", std::to_string(Settings.iNumElite),
            "iNumElite " + std::to_string(Settings.iNumElite) + " \u00d7 iNumCopiesElite " + std::to_string(Settings.iNumCopiesElite)
                + " is more than iNumSweepers " + std::to_string(Settings.iNumSweepers)};
    if (Fault == minebots::Fault::DivisionByZero && Settings.dActivationResponse == 0)
        return TFaultySetting{"dActivationResponse", std::string(TNumberText(Settings.dActivationResponse).Text()), "dActivationResponse is 0"};
    if (Fault == minebots::Fault::InvalidOperation && Settings.iNumMines == 0)
        return TFaultySetting{"iNumMines", "0", "iNumMines is 0; a sweeper steers towards the closest mine"};
    return std::nullopt;
}

}

std::optional<minebots::SettingsError> SettingsAtFault(const minebots::Error& Failure, const TController& Controller)
{
    const std::optional<TFaultySetting> Faulty = FaultySetting(Failure.Kind(), Controller);
    if (!Faulty)
        return std::nullopt;
    return minebots::SettingsError(std::string(Failure.what()) + " (" + Faulty->Why + ")", Faulty->Key, Faulty->Value);
}

void CheckFirstGeneration(const TParams& Settings)
{
    // Built before the try, so an error from the construction itself leaves without passing
    // through SettingsAtFault.
    minebots::detail::World Probe(Settings, 0);
    TController& Controller = Probe.Controller;
    try {
        Controller.Update();
        // Breeding fails on the settings, not on what the frames between earned.
        Controller.SkipToGenerationEnd();
        Controller.Update();
    } catch (const minebots::Error& Failure) {
        if (std::optional<minebots::SettingsError> Named = SettingsAtFault(Failure, Controller))
            throw *Named;
        throw;
    }
}
