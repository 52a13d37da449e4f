/*
 * Serves scores in two independent ways. One runs a fresh world from settings and a seed and
 * reports its best fitness and champion; the other turns arrays of scores into summaries and hands
 * them to the ranking. Neither keeps state between calls.
 */
#include "web/class_board.h"

#include <emscripten/bind.h>

#include <span>
#include <vector>

#include "io/experiments/summary.h"
#include "minebots/world.h"
#include "statistics/ranking.h"
#include "web/page_inputs.h"
#include "web/page_values.h"

using emscripten::val;

val ReplayRun(const val& Changes, const std::string& Seed, int32_t Generations)
{
    const minebots::Settings Values = SettingsWith(Changes);
    Values.Validate();
    minebots::World World(Values, SeedOf(Seed));
    World.RunGenerations(Generations);
    // A view into the world's memory, valid while World lives; DoublesOf copies it for the page.
    const std::span<const double> Best = World.BestHistory();
    val Result = val::object();
    // With no generation run the history is empty and the score is 0.
    Result.set("score", Best.empty() ? 0.0 : Best.back());
    Result.set("network", World.BestNetworkText());
    Result.set("best", DoublesOf(Best));
    return Result;
}

val RankGroups(const val& Groups)
{
    // Each group is a configuration whose runs have one generation: their scores.
    std::vector<TConfigurationSummary> Summary;
    const auto Count = Groups["length"].as<unsigned>();
    for (unsigned g = 0; g < Count; ++g) {
        const std::vector<double> Scores = emscripten::vecFromJSArray<double>(Groups[g]);
        Summary.push_back({Scores.size(), {SpreadOf(Scores)}, {}});
    }
    val Rows = val::array();
    for (const TRank& Rank : RankConfigurations(Summary)) {
        val Row = val::object();
        // Summaries are pushed in the order of Groups, so this index finds the page's own group
        // again.
        Row.set("group", Rank.Configuration);
        Row.set("count", Rank.Best.Count);
        Row.set("mean", Rank.Best.Mean);
        Row.set("sd", Rank.Best.Sd);
        Row.set("low", Rank.Interval.Low);
        Row.set("high", Rank.Interval.High);
        if (Rank.PValue)
            Row.set("p", *Rank.PValue);
        Rows.call<void>("push", Row);
    }
    return Rows;
}
