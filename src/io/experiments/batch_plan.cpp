/*
 * Turns the text of seed lists and grid axes into values, and multiplies them out into the runs of
 * a batch. ParseSeedList and ParseGridAxis refuse duplicates, which keeps the run names distinct,
 * and the file names are built from those names. BatchPlan checks the number of runs before it
 * builds any, then fills ConfigurationValues, then Runs, whose entries refer to configurations by
 * index.
 */
#include "io/experiments/batch_plan.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "core/foundation/faults.h"

namespace {

std::vector<std::string_view> SplitAt(std::string_view Text, char Separator)
{
    std::vector<std::string_view> Parts;
    for (size_t Start = 0;;) {
        const size_t End = Text.find(Separator, Start);
        // Without a further separator End is npos, and substr cuts the oversized count to the rest
        // of the text. Empty parts are kept: "1,,2" gives three parts and an empty text gives one,
        // so the callers can refuse them.
        Parts.push_back(Text.substr(Start, End - Start));
        if (End == std::string_view::npos)
            return Parts;
        Start = End + 1;
    }
}

uint64_t ParseSeed(std::string_view Text, std::string_view List)
{
    uint64_t Seed = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Seed);
    // from_chars stops at the first character that is no digit, so End must be at the end of the
    // text or "12x" would pass as 12. A number beyond 64 bits comes back as an error.
    if (Text.empty() || Error != std::errc() || End != Text.data() + Text.size())
        throw minebots::Error("seed list " + std::string(List) + ": \"" + std::string(Text)
            + "\" is not a decimal seed from 0 to 18446744073709551615");
    return Seed;
}

}

std::vector<uint64_t> ParseSeedList(std::string_view Text)
{
    std::vector<uint64_t> Seeds;
    std::set<uint64_t> Seen;
    for (std::string_view Part : SplitAt(Text, ',')) {
        const size_t Dash = Part.find('-');
        const uint64_t First = ParseSeed(Part.substr(0, Dash), Text);
        // Only the first dash splits the range. "5-" leaves an empty text and "1-2-3" leaves
        // "2-3", and ParseSeed refuses both.
        const uint64_t Last = Dash == std::string_view::npos ? First : ParseSeed(Part.substr(Dash + 1), Text);
        if (Last < First)
            throw minebots::Error("seed list " + std::string(Text) + ": the range " + std::string(Part) + " runs backwards");
        // Last - First is one less than the number of seeds: 0-999999 gives 999999 and just passes
        // when Seeds is empty. The first test also keeps the sum in the second from overflowing.
        if (Last - First >= MostRuns || Seeds.size() + (Last - First) >= MostRuns)
            throw minebots::Error("seed list " + std::string(Text) + ": more than a million seeds");
        // Ends on equality, not on Seed <= Last, which would never become false for a range up to
        // 18446744073709551615.
        for (uint64_t Seed = First;; ++Seed) {
            if (!Seen.insert(Seed).second)
                throw minebots::Error("seed list " + std::string(Text) + ": seed " + std::to_string(Seed) + " comes twice");
            Seeds.push_back(Seed);
            if (Seed == Last)
                break;
        }
    }
    return Seeds;
}

minebots::GridAxis ParseGridAxis(std::string_view Text)
{
    const size_t Equals = Text.find('=');
    if (Equals == std::string_view::npos || Equals == 0)
        throw minebots::Error("grid " + std::string(Text) + ": expected KEY=V1,V2,...");
    minebots::GridAxis Axis{std::string(Text.substr(0, Equals)), {}};
    for (std::string_view Value : SplitAt(Text.substr(Equals + 1), ',')) {
        if (Value.empty())
            throw minebots::Error("grid " + std::string(Text) + ": an empty value");
        // Values are compared as text, so 1 and 1.0 count as two values.
        if (std::find(Axis.Values.begin(), Axis.Values.end(), Value) != Axis.Values.end())
            throw minebots::Error("grid " + std::string(Text) + ": the value " + std::string(Value) + " comes twice");
        Axis.Values.emplace_back(Value);
    }
    return Axis;
}

void CheckRunCount(const std::vector<minebots::GridAxis>& Grid, size_t Seeds)
{
    // Counted as a double, because an integer product of many axes could wrap round to a small
    // number and pass.
    double Planned = static_cast<double>(Seeds);
    for (const minebots::GridAxis& Axis : Grid)
        Planned *= static_cast<double>(Axis.Values.size());
    if (Planned > static_cast<double>(MostRuns))
        throw minebots::Error(
            "the batch would have " + std::to_string(static_cast<uint64_t>(Planned)) + " runs, more than a million");
}

minebots::detail::BatchPlan::BatchPlan(std::vector<minebots::GridAxis> GridAxes, std::vector<uint64_t> SeedList)
    : Grid(std::move(GridAxes)), Seeds(std::move(SeedList))
{
    CheckRunCount(Grid, Seeds.size());
    // Counts through the grid like an odometer whose last wheel turns fastest.
    std::vector<size_t> Wheel(Grid.size(), 0);
    // Axes of 2 and 3 values give the wheels 00, 01, 02, 10, 11, 12, after which every wheel is
    // back at 0 and More stays false. An empty grid gives one configuration without values. Each
    // axis needs at least one value.
    for (bool More = true; More;) {
        std::vector<std::string> Values;
        for (size_t a = 0; a < Grid.size(); ++a)
            Values.push_back(Grid[a].Values[Wheel[a]]);
        ConfigurationValues.push_back(std::move(Values));
        More = false;
        for (size_t a = Grid.size(); a-- > 0;) {
            if (++Wheel[a] < Grid[a].Values.size()) {
                More = true;
                break;
            }
            Wheel[a] = 0;
        }
    }
    for (size_t c = 0; c < ConfigurationValues.size(); ++c) {
        const std::string Prefix = Grid.empty() ? std::string() : ConfigurationName(c) + ",";
        for (uint64_t Seed : Seeds)
            Runs.push_back({Prefix + "seed=" + std::to_string(Seed), c, Seed});
    }
}

std::string minebots::detail::BatchPlan::ConfigurationName(size_t Configuration) const
{
    std::string Name;
    for (size_t a = 0; a < Grid.size(); ++a)
        Name += (a ? "," : "") + Grid[a].Key + "=" + ConfigurationValues[Configuration][a];
    return Name;
}

minebots::detail::BatchPlan minebots::detail::BatchPlan::Only(const std::vector<size_t>& Kept) const
{
    minebots::detail::BatchPlan Part = *this;
    Part.ConfigurationValues.clear();
    Part.Runs.clear();
    // The old number of configurations marks those not yet taken over, as no valid index reaches
    // it. If the kept runs belong to configurations 2, 0, 2, then 2 becomes 0 and 0 becomes 1.
    // Grid and Seeds stay whole.
    std::vector<size_t> Renumbered(ConfigurationValues.size(), ConfigurationValues.size());
    for (const size_t r : Kept) {
        minebots::BatchRun Run = Runs.at(r);
        if (Renumbered[Run.Configuration] == ConfigurationValues.size()) {
            Renumbered[Run.Configuration] = Part.ConfigurationValues.size();
            Part.ConfigurationValues.push_back(ConfigurationValues[Run.Configuration]);
        }
        Run.Configuration = Renumbered[Run.Configuration];
        Part.Runs.push_back(std::move(Run));
    }
    return Part;
}

std::string RunFileName(const minebots::BatchRun& Run)
{
    return "runs/" + Run.Name + ".csv";
}

std::string CheckpointFileName(const minebots::BatchRun& Run)
{
    return "checkpoints/" + Run.Name + ".json";
}
