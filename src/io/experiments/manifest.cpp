/*
 * Turns a batch's manifest into JSON text and back, and refuses text whose parts disagree.
 * ManifestJson writes the grid and seeds along with the configurations and runs that the plan
 * derives from them. ReadManifestJson rebuilds the plan from the grid, seeds and contenders, takes
 * the settings from the listed configurations, and uses the listed runs only as a check against
 * the plan. An arena's contenders are the plan's first axis in memory but a list of their own in
 * the file, so both directions treat that axis apart.
 */
#include "io/experiments/manifest.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "core/foundation/faults.h"
#include "core/foundation/setting_keys.h"
#include "io/checkpoint/json_file.h"
#include "io/checkpoint/json_field.h"
#include "io/checkpoint/settings_json.h"
#include "io/experiments/shell_quote.h"

using TJson = nlohmann::ordered_json;

namespace {

// Each seed once, and each grid key a setting, spelt as the file spells it (an arena's contenders
// first), with values, each once.
void CheckPlan(const std::vector<minebots::GridAxis>& Grid, const std::vector<uint64_t>& Seeds, bool Arena)
{
    // A set drops repeats: the seeds 1, 2, 2 make a set of 2 against a list of 3 and are refused.
    if (std::set<uint64_t>(Seeds.begin(), Seeds.end()).size() != Seeds.size())
        throw minebots::Error("a seed comes twice in its seeds");
    for (size_t a = 0; a < Grid.size(); ++a) {
        const minebots::GridAxis& Axis = Grid[a];
        const TSettingKey* Key = FindSettingKey(Axis.Key);
        // A key that the lookup finds under another spelling is refused too. Only an arena's axis
        // 0 is let through, since it holds contender names and not a setting's values.
        if ((!Key || Key->Name != Axis.Key) && !(Arena && a == 0))
            throw minebots::Error("its grid key \"" + Printable(Axis.Key) + "\" is not a setting");
        if (Axis.Values.empty())
            throw minebots::Error("its grid key " + Axis.Key + " has no values");
        if (std::set<std::string>(Axis.Values.begin(), Axis.Values.end()).size() != Axis.Values.size())
            throw minebots::Error("a value of its grid key " + Axis.Key + " comes twice");
    }
}

// Each configuration's settings hold the values that its name gives them.
void CheckConfigurations(const TBatchManifest& Manifest)
{
    // Needs CheckPlan to have accepted the grid keys, because the lookup's result is used untested
    // below, and needs one entry in Settings for each configuration.
    const minebots::detail::BatchPlan& Plan = Manifest.Plan;
    for (size_t c = 0; c < Plan.ConfigurationValues.size(); ++c)
        for (size_t a = Manifest.Contenders.empty() ? 0 : 1; a < Plan.Grid.size(); ++a) {
            const TSettingKey& Key = *FindSettingKey(Plan.Grid[a].Key);
            // The grid value is read into a copy of the settings, and the copy's field is compared
            // with the original's, so values are compared and not their spelling. Where the grid
            // gives 2 and the settings hold 3, the copy's field becomes 2 and the configuration is
            // refused.
            TParams Named = Manifest.Settings[c];
            const bool Same = ReadSetting(Named, Key, Plan.ConfigurationValues[c][a])
                && std::visit([&](auto Field) { return Named.*Field == Manifest.Settings[c].*Field; }, Key.Field);
            if (!Same)
                throw minebots::Error("configuration " + Printable(Plan.ConfigurationName(c)) + " does not hold its own "
                    + Key.Name + " in its settings");
        }
}

// Every configuration and run of the grid and seeds that Root holds, each by the length of its name.
uint64_t ManifestBudget(const TJson& Root)
{
    // This works on JSON that no other check has seen yet, so each shape is tested before it is
    // used. The result is 0 when the grid or seeds are malformed or make more than MostRuns runs.
    if (!Root.is_object() || !Root.contains("grid") || !Root.contains("seeds") || !Root["grid"].is_array()
        || !Root["seeds"].is_array())
        return 0;
    uint64_t Configurations = 1;
    uint64_t NameBytes = 32;
    for (const TJson& Axis : Root["grid"]) {
        if (!Axis.is_object() || !Axis.contains("key") || !Axis.contains("values") || !Axis["values"].is_array())
            return 0;
        Configurations *= Axis["values"].size();
        // Tested after each axis, so the product is back within MostRuns before the next axis
        // multiplies it.
        if (Configurations > MostRuns)
            return 0;
        size_t Longest = 0;
        for (const TJson& Value : Axis["values"])
            Longest = std::max(Longest, Value.is_string() ? Value.get_ref<const std::string&>().size() : 0);
        NameBytes += Axis["key"].dump().size() + Longest + 2;
    }
    // For one key "size" with the values "8" and "16", and 3 seeds, NameBytes is 32 + 6 + 2 + 2 =
    // 42, the key counted with its quotes. That gives 2 configurations of 256 + 8 + 10 and 6 runs
    // of 64 + 10, so 992 in all.
    const uint64_t Runs = Configurations * Root["seeds"].size();
    if (Runs > MostRuns)
        return 0;
    // A configuration holds its settings beside its name and values, a run its name three times over.
    return Configurations * (256 + 8 * Root["grid"].size() + NameBytes / 4) + Runs * (64 + NameBytes / 4);
}

// An arena's contenders: each name once, fit for a run's name, and the same evaluations each generation.
std::vector<TContender> ReadContenders(const TJson& List, const TJsonField& Field)
{
    std::vector<TContender> Contenders;
    std::set<std::string> Names;
    // List and Field are two views of the same array: Field reads the typed members, and List
    // gives the raw options, which are kept as JSON text.
    for (size_t c = 0; c < Field.Size(); ++c) {
        const TJsonField One = Field.At(c);
        TContender Contender{One["name"].Text(), One["library"].Text(), One["version"].Text(), List.at(c).at("options").dump(),
            One["seed"].Word(), One["evaluations_per_generation"].Integer(1, std::numeric_limits<int32_t>::max())};
        if (!List.at(c).at("options").is_object())
            One["options"].Fail("is not an object");
        // The insert fails for a name already seen, which is how a repeat is found. It comes last
        // in the condition, so only a well-formed name enters the set.
        if (Contender.Name.empty() || Contender.Name.find_first_of(",=/\\") != std::string::npos
            || !Names.insert(Contender.Name).second)
            throw minebots::Error(
                "its contender \"" + Printable(Contender.Name) + "\" is nameless, comes twice or holds , = / or \\");
        // Comparing with the first contender is enough to make all of them equal.
        if (!Contenders.empty() && Contender.EvaluationsPerGeneration != Contenders.front().EvaluationsPerGeneration)
            throw minebots::Error(
                "its contender " + Contender.Name + " has a budget of its own: every contender evaluates as many");
        Contenders.push_back(std::move(Contender));
    }
    if (Contenders.empty())
        throw minebots::Error("it names no contender");
    return Contenders;
}

}

std::string ManifestJson(const TBatchManifest& Manifest)
{
    const minebots::detail::BatchPlan& Plan = Manifest.Plan;
    TJson Json;
    const bool Arena = !Manifest.Contenders.empty();
    Json["program"] = Arena ? "minebots.arena" : "minebots-headless";
    Json["version"] = Manifest.Version;
    Json["computation_version"] = Manifest.Computation;
    Json["command_line"] = Manifest.CommandLine;
    if (!Manifest.EarlierCommandLines.empty())
        Json["earlier_command_lines"] = Manifest.EarlierCommandLines;
    Json["generations"] = Manifest.Generations;
    // Written only when on, so that every other batch's manifest stays as it was.
    if (Manifest.SameFields)
        Json["same_fields"] = true;
    Json["grid"] = TJson::array();
    // An arena's axis 0 is left out here, as its values are the names in the contenders list;
    // ReadManifestJson puts it back from there.
    for (size_t a = Arena ? 1 : 0; a < Plan.Grid.size(); ++a)
        Json["grid"].push_back({{"key", Plan.Grid[a].Key}, {"values", Plan.Grid[a].Values}});
    Json["seeds"] = Plan.Seeds;
    if (Arena) {
        Json["contenders"] = TJson::array();
        // The options are held as text and parsed here, so that they stand in the file as an
        // object and not as a quoted string. Text that is not JSON raises.
        for (const TContender& Contender : Manifest.Contenders)
            Json["contenders"].push_back({{"name", Contender.Name}, {"library", Contender.Library},
                {"version", Contender.Version}, {"options", TJson::parse(Contender.Options)}, {"seed", Contender.Seed},
                {"evaluations_per_generation", Contender.EvaluationsPerGeneration}});
    }
    Json["configurations"] = TJson::array();
    for (size_t c = 0; c < Plan.ConfigurationValues.size(); ++c) {
        TJson Configuration = {{"name", Plan.ConfigurationName(c)}, {"grid_values", Plan.ConfigurationValues[c]}};
        if (Arena)
            Configuration["contender"] = Plan.ConfigurationValues[c].front();
        // With fewer settings than configurations, at raises instead of writing an incomplete
        // manifest.
        Configuration["settings"] = SettingsJson(Manifest.Settings.at(c));
        Json["configurations"].push_back(std::move(Configuration));
    }
    Json["runs"] = TJson::array();
    // ReadManifestJson compares the name, configuration, seed and file of each run with its own
    // plan, so a change to how any of these is made also makes older manifests unreadable.
    for (const minebots::BatchRun& Run : Plan.Runs)
        Json["runs"].push_back({{"name", Run.Name}, {"configuration", Run.Configuration}, {"seed", Run.Seed},
            {"file", RunFileName(Run)}, {"checkpoint", CheckpointFileName(Run)}});
    return Json.dump(2) + "\n";
}

TBatchManifest ReadManifestJson(const std::string& Text)
{
    try {
        const TJson Json = ParseJsonText(Text, ManifestBudget);
        std::vector<minebots::GridAxis> Grid;
        for (const TJson& Axis : Json.at("grid"))
            Grid.push_back({Axis.at("key").get<std::string>(), Axis.at("values").get<std::vector<std::string>>()});
        const TJsonField Root(Json, "");
        std::vector<TContender> Contenders
            = Json.contains("contenders") ? ReadContenders(Json.at("contenders"), Root["contenders"]) : std::vector<TContender>{};
        // Contenders is empty only when the key is absent, since ReadContenders refuses an empty
        // list. A manifest without a program entry skips this test.
        if (Json.contains("program") && (Json.at("program") == "minebots.arena") != !Contenders.empty())
            throw minebots::Error("an arena's manifest, and only one, names contenders");
        if (!Contenders.empty()) {
            minebots::GridAxis Axis{ContenderKey, {}};
            for (const TContender& Contender : Contenders)
                Axis.Values.push_back(Contender.Name);
            // The contenders must become axis 0, before CheckPlan and the plan see the grid:
            // CheckPlan exempts only that position, and the configurations' first value is later
            // taken as the contender's name.
            Grid.insert(Grid.begin(), std::move(Axis));
        }
        std::vector<uint64_t> Seeds;
        for (size_t s = 0; s < Root["seeds"].Size(); ++s)
            Seeds.push_back(Root["seeds"].At(s).Word());
        // Must come before the plan is built, which takes the grid and seeds by move.
        CheckPlan(Grid, Seeds, !Contenders.empty());
        TBatchManifest Manifest{Json.at("version").get<std::string>(), Json.at("command_line").get<std::vector<std::string>>(),
            static_cast<int32_t>(Root["generations"].Integer(0, std::numeric_limits<int32_t>::max())),
            minebots::detail::BatchPlan(std::move(Grid), std::move(Seeds)), {}};
        if (Json.contains("earlier_command_lines"))
            Json.at("earlier_command_lines").get_to(Manifest.EarlierCommandLines);
        Manifest.Contenders = std::move(Contenders);
        // This replaces the default, which is this program's own version; without it the test
        // below would pass for every manifest.
        Manifest.Computation = Json.at("computation_version").get<int64_t>();
        if (Json.contains("same_fields"))
            Manifest.SameFields = Root["same_fields"].Flag();
        // No command mixes the runs of two computations: none goes on with them, and none summarizes them.
        if (Manifest.Computation != ComputationVersion)
            throw minebots::Error("it was made by minebots " + Manifest.Version
                + ", which computes differently (computation version " + std::to_string(Manifest.Computation)
                + ", this program's is " + std::to_string(ComputationVersion)
                + "): this program neither goes on with its runs nor summarizes them");
        const TJsonField Configurations = Root["configurations"];
        for (size_t c = 0; c < Configurations.Size(); ++c) {
            Manifest.Settings.push_back(ReadSettingsJson(Configurations.At(c)["settings"]));
            // The file may list more configurations than the plan has. The bound keeps the index
            // in range here, and the count itself is refused further down.
            if (!Manifest.Contenders.empty() && c < Manifest.Plan.ConfigurationValues.size()
                && Configurations.At(c)["contender"].Text() != Manifest.Plan.ConfigurationValues[c].front())
                throw minebots::Error("configuration " + std::to_string(c + 1) + " does not name its contender");
        }
        // The runs follow from the grid and the seeds; a manifest that lists others was not written by us.
        const TJsonField Runs = Root["runs"];
        // The counts are settled before the loop and CheckConfigurations, both of which index the
        // plan and the lists side by side.
        if (Manifest.Settings.size() != Manifest.Plan.ConfigurationValues.size() || Runs.Size() != Manifest.Plan.Runs.size())
            throw minebots::Error("its configurations or runs do not match its grid and seeds");
        for (size_t r = 0; r < Runs.Size(); ++r) {
            const minebots::BatchRun& Planned = Manifest.Plan.Runs[r];
            const TJsonField Run = Runs.At(r);
            if (Run["name"].Text() != Planned.Name || Run["file"].Text() != RunFileName(Planned) || Run["seed"].Word() != Planned.Seed
                || Run["configuration"].Integer(0, std::numeric_limits<int64_t>::max()) != static_cast<int64_t>(Planned.Configuration))
                throw minebots::Error("run " + std::to_string(r + 1) + " does not match its grid and seeds");
        }
        CheckConfigurations(Manifest);
        return Manifest;
    } catch (const nlohmann::json::exception& Error) {
        throw minebots::Error(std::string("not a batch manifest: ") + Error.what());
    }
}
