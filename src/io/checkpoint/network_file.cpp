/*
 * Gets one network and its shape out of either a best-network file or a checkpoint, and fits a
 * run's settings to it or compares them. ReadNetworkFile and NetworkOfText parse under
 * NetworkFileBudget, then NetworkOfDocument picks the reader by the document's format. ShapeKeys
 * is the one list of settings that ShapeOf, WithNetworkShape and CheckNetworkFits go through, so a
 * row added there is read, copied and compared alike.
 */
#include "io/checkpoint/network_file.h"

#include <limits>

#include "core/foundation/faults.h"
#include "core/foundation/number_text.h"
#include "core/neural/neural_net.h"
#include "io/checkpoint/best_network.h"
#include "io/checkpoint/checkpoint.h"
#include "io/checkpoint/json_field.h"
#include "io/checkpoint/json_file.h"
#include "io/checkpoint/settings_json.h"
#include "io/files/input_file.h"

namespace {

// The upper bound for each count read, so that the cast to int32_t in ShapeOf cannot lose digits.
constexpr int32_t NetworkCount = std::numeric_limits<int32_t>::max();

// The settings that a network file names: the rest stay at their defaults.
struct TShapeKey {
    // Each row sets exactly one of Count and Real. The loops test Count and otherwise use Real
    // unchecked, so a row with neither would go through a null member pointer.
    const char* Name;
    int32_t TParams::*Count;
    double TParams::*Real;
};
const TShapeKey ShapeKeys[] = {
    {"iNumInputs", &TParams::iNumInputs, nullptr},
    {"iNumHidden", &TParams::iNumHidden, nullptr},
    {"iNeuronsPerHiddenLayer", &TParams::iNeuronsPerHiddenLayer, nullptr},
    {"iNumOutputs", &TParams::iNumOutputs, nullptr},
    {"dActivationResponse", nullptr, &TParams::dActivationResponse},
    {"dBias", nullptr, &TParams::dBias},
};

TParams ShapeOf(const TJsonField& Settings)
{
    TParams Shape = TParams::FromText("");
    // A key missing from the file throws, so none of these settings silently keeps its default.
    for (const TShapeKey& Key : ShapeKeys)
        if (Key.Count)
            Shape.*Key.Count = static_cast<int32_t>(Settings[Key.Name].Integer(0, NetworkCount));
        else
            Shape.*Key.Real = Settings[Key.Name].Real();
    return Shape;
}

TNetworkFile NetworkOfBestNetwork(const TJsonField& Root)
{
    // Read before the rest, so that a newer file is refused for its version and not for some
    // member that has changed. The wide upper bound lets a newer number through to the clearer
    // message below.
    const int64_t Version = Root["version"].Integer(1, std::numeric_limits<int64_t>::max());
    if (Version > BestNetworkVersion)
        throw minebots::Error("network version " + std::to_string(Version) + " is newer than this program reads ("
            + std::to_string(BestNetworkVersion) + ')');
    TNetworkFile Network{ShapeOf(Root["settings"]), {}};
    // A network that no run could use is refused here, before a --set that fits the run to it is suggested.
    CheckRunnableNetwork(Root["settings"], Network.Shape);
    const TJsonField Weights = Root["weights"];
    // Has to come before the loop: it proves that this is an array, which At relies on, and that
    // the weights match the shape.
    Weights.ExpectSize(static_cast<size_t>(NetworkWeightCount(Network.Shape)), "its settings' network has");
    for (size_t i = 0; i < Weights.Size(); ++i)
        Network.Weights.Add(Weights.At(i).Real());
    return Network;
}

// A network file takes its weights beside the allowance; a checkpoint its world.
uint64_t NetworkFileBudget(const nlohmann::ordered_json& Root)
{
    // Asked while the document is still being built, so format and settings may not be there yet.
    // Until format has been read, the checkpoint's budget answers.
    if (!Root.is_object() || !Root.contains("format") || Root["format"] != BestNetworkFormat)
        return CheckpointBudget(Root);
    // One unit for each weight, which is what a number costs the builder. Unusable settings add
    // nothing here; if the parse succeeds, NetworkOfBestNetwork meets the same error and reports
    // it.
    try {
        return Root.contains("settings") ? static_cast<uint64_t>(NetworkWeightCount(ShapeOf(TJsonField(Root, "")["settings"])))
                                         : 0;
    } catch (const minebots::Error&) {
        return 0;
    }
}

TNetworkFile NetworkOfCheckpoint(const nlohmann::ordered_json& Document)
{
    const std::unique_ptr<minebots::detail::World> World = WorldOfCheckpoint(Document);
    const TController& Controller = World->Controller;
    if (Controller.GetGenerations() == 0)
        throw minebots::Error("the checkpoint has not completed a generation, so it has no best network");
    // Shape receives all of the world's settings here, while WithNetworkShape and CheckNetworkFits
    // use only those in ShapeKeys.
    TNetworkFile Network{World->Settings, {}};
    if (Controller.GetLastBest()) {
        Network.Weights.Assign(Controller.GetLastBest()->Weights);
        return Network;
    }
    // An older checkpoint: only an elite copy, which keeps the fitness it earned, holds the best.
    if (Controller.GetGA().EliteCopyCount() == 0)
        throw minebots::Error("the checkpoint holds no copy of its generation's best: it has no \"best\" (a checkpoint of "
                             "version 1) and its iNumElite × iNumCopiesElite ("
            + std::to_string(int64_t{World->Settings.iNumElite} * World->Settings.iNumCopiesElite)
            + ") copies no elite; a checkpoint of this program carries it");
    const TPopulation& Population = Controller.GetGA().Population;
    int32_t Best = 0;
    // The strict comparison keeps the earlier of equals: fitnesses 3, 7, 7 give genome 1.
    for (int32_t i = 1; i < Population.Count(); ++i)
        if (Population.GetGenome(i).Fitness > Population.GetGenome(Best).Fitness)
            Best = i;
    Network.Weights.Assign(Population.GetGenome(Best).Weights);
    return Network;
}

TNetworkFile NetworkOfDocument(const nlohmann::ordered_json& Document)
{
    const TJsonField Root(Document, "");
    const std::string Format = Root.Has("format") ? Root["format"].Text() : "";
    if (Format == BestNetworkFormat)
        return NetworkOfBestNetwork(Root);
    if (Format == CheckpointFormat)
        return NetworkOfCheckpoint(Document);
    throw minebots::Error(std::string("neither a network nor a checkpoint: its format is not \"") + BestNetworkFormat
        + "\" or \"" + CheckpointFormat + '"');
}

}

TNetworkFile ReadNetworkFile(const std::filesystem::path& Path)
{
    // Which kind of file it is shows only after parsing, so the checkpoint's size limit holds for
    // both.
    const nlohmann::ordered_json Document = ReadJsonFile(Path, CheckpointFileLimit, NetworkFileBudget);
    try {
        return NetworkOfDocument(Document);
    } catch (const minebots::Error& Error) {
        throw minebots::Error(Path.string() + ": " + Error.what());
    }
}

TNetworkFile NetworkOfText(std::string_view Text)
{
    return NetworkOfDocument(ParseJsonText(Text, NetworkFileBudget));
}

// Settings is taken by value, so the caller's own settings stay as they were.
TParams WithNetworkShape(TParams Settings, const TNetworkFile& Network)
{
    for (const TShapeKey& Key : ShapeKeys)
        if (Key.Count)
            Settings.*Key.Count = Network.Shape.*Key.Count;
        else
            Settings.*Key.Real = Network.Shape.*Key.Real;
    return Settings;
}

void CheckNetworkFits(const TNetworkFile& Network, const TParams& Settings)
{
    for (const TShapeKey& Key : ShapeKeys) {
        // Doubles are compared without a tolerance: 0.1 and 0.1000001 do not fit.
        const bool Same
            = Key.Count ? Network.Shape.*Key.Count == Settings.*Key.Count : Network.Shape.*Key.Real == Settings.*Key.Real;
        if (!Same) {
            const auto Text = [&](const TParams& Of) {
                return Key.Count ? std::to_string(Of.*Key.Count) : std::string(TNumberText(Of.*Key.Real).Text());
            };
            throw minebots::Error(std::string("the network has ") + Key.Name + " " + Text(Network.Shape) + ", the run "
                + Text(Settings) + " (--set " + Key.Name + "=" + Text(Network.Shape) + " runs it)");
        }
    }
}
