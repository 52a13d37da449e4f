/*
 * Decides whether a command may go on with a batch that was made earlier, and which manifest then
 * holds. ContinueBatch first turns down what can't be continued, then compares the two manifests
 * through CheckSameBatch, and last picks the held manifest or an extended one. The helpers above
 * it turn grids and setting values into text for the error messages.
 */
#include "io/experiments/batch_continuation.h"

#include <algorithm>

#include "core/foundation/faults.h"
#include "core/foundation/number_text.h"
#include "core/foundation/setting_keys.h"

namespace {

std::string GridText(const std::vector<minebots::GridAxis>& Grid)
{
    if (Grid.empty())
        return "none";
    std::string Text;
    for (const minebots::GridAxis& Axis : Grid) {
        Text += (Text.empty() ? "" : " ") + Axis.Key + "=";
        for (size_t v = 0; v < Axis.Values.size(); ++v)
            Text += (v ? "," : "") + Axis.Values[v];
    }
    return Text;
}

std::string ValueText(int32_t Value)
{
    return std::to_string(Value);
}

std::string ValueText(double Value)
{
    return std::string(TNumberText(Value).Text());
}

// The first setting of a configuration whose value differs, as "iNumTicks is 60 in the batch, 100 here".
std::string SettingDifference(const TParams& Held, const TParams& Wanted)
{
    for (const TSettingKey& Key : SettingKeys()) {
        std::string Difference;
        // The lambda can't return from the loop around it, so the text carries its finding out.
        // Values are compared exactly, doubles too.
        std::visit(
            [&](auto Field) {
                if (Held.*Field != Wanted.*Field)
                    Difference = std::string(Key.Name) + " is " + ValueText(Held.*Field) + " in the batch, "
                        + ValueText(Wanted.*Field) + " in this command";
            },
            Key.Field);
        if (!Difference.empty())
            return Difference;
    }
    return {};
}

void CheckSameBatch(const TBatchManifest& Held, const TBatchManifest& Wanted)
{
    const auto SameAxis
        = [](const minebots::GridAxis& A, const minebots::GridAxis& B) { return A.Key == B.Key && A.Values == B.Values; };
    if (!std::equal(Held.Plan.Grid.begin(), Held.Plan.Grid.end(), Wanted.Plan.Grid.begin(), Wanted.Plan.Grid.end(), SameAxis))
        throw minebots::Error("its grid is " + GridText(Held.Plan.Grid) + ", this command's is " + GridText(Wanted.Plan.Grid));
    // Runs after the grid check because c indexes both lists: equal grids give equal
    // configurations in the same order.
    for (size_t c = 0; c < Held.Settings.size(); ++c)
        if (const std::string Difference = SettingDifference(Held.Settings[c], Wanted.Settings[c]); !Difference.empty())
            throw minebots::Error(
                Held.Plan.Grid.empty() ? Difference : "in " + Held.Plan.ConfigurationName(c) + ", " + Difference);
    if (Wanted.SameFields != Held.SameFields)
        throw minebots::Error(Held.SameFields ? "its runs meet the same fields; this command's would not (add --same-fields)"
                                             : "its runs draw their own fields; this command's would meet the same (--same-fields)");
    if (Wanted.Generations < Held.Generations)
        throw minebots::Error("it runs " + std::to_string(Held.Generations) + " generations; a shorter run ("
            + std::to_string(Wanted.Generations) + ") is refused");
    for (uint64_t Seed : Held.Plan.Seeds)
        if (std::find(Wanted.Plan.Seeds.begin(), Wanted.Plan.Seeds.end(), Seed) == Wanted.Plan.Seeds.end())
            throw minebots::Error("its seed " + std::to_string(Seed) + " is not in --seeds");
}

}

TContinuation ContinueBatch(const TBatchManifest& Held, const TBatchManifest& Wanted)
{
    if (!Held.Contenders.empty())
        throw minebots::Error("it is an arena's batch: python -m minebots.arena goes on with it");
    CheckSameBatch(Held, Wanted);
    // Comparing the counts is enough here. CheckSameBatch has found every held seed among the
    // wanted ones, and ParseSeedList lets no seed come twice, so equal counts mean equal sets.
    // With 1,2 held and 2,1 wanted, the held manifest and its order stay; with 1,2,3 wanted, the
    // batch is extended.
    if (Wanted.Generations == Held.Generations && Wanted.Plan.Seeds.size() == Held.Plan.Seeds.size())
        return {Held, false};
    TBatchManifest Extended = Wanted;
    Extended.EarlierCommandLines = Held.EarlierCommandLines;
    // The held command line goes behind its own predecessors, which keeps the list oldest first;
    // the wanted command's line is already in Extended.
    Extended.EarlierCommandLines.push_back(Held.CommandLine);
    return {std::move(Extended), true};
}
