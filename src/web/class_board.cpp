#include "web/class_board.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <span>
#include <vector>

#include "io/experiments/summary.h"
#include "minebots/world.h"
#include "statistics/student_t.h"
#include "web/page_inputs.h"

using emscripten::val;

namespace {

val Doubles(std::span<const double> Values)
{
    return val::global("Float64Array").new_(emscripten::typed_memory_view(Values.size(), Values.data()));
}

}

val ReplayRun(const val& Changes, const std::string& Seed, int32_t Generations)
{
    val Result = val::object();
    try {
        const minebots::Settings Values = SettingsWith(Changes);
        Values.Validate();
        minebots::World World(Values, SeedOf(Seed));
        World.RunGenerations(Generations);
        const std::span<const double> Best = World.BestHistory();
        Result.set("score", Best.empty() ? 0.0 : Best.back());
        Result.set("network", World.BestNetworkText());
        // Copies: the views would point into memory the world frees when it goes.
        Result.set("best", Doubles(Best).call<val>("slice"));
        Result.set("average", Doubles(World.AverageHistory()).call<val>("slice"));
    } catch (const std::exception& Failure) {
        Result = val::object();
        Result.set("error", std::string(Failure.what()));
    }
    return Result;
}

val RankGroups(const val& Groups)
{
    struct TGroup {
        unsigned Index;
        TSample Scores;
    };
    std::vector<TGroup> Ranked;
    const auto Count = Groups["length"].as<unsigned>();
    for (unsigned g = 0; g < Count; ++g) {
        const std::vector<double> Scores = emscripten::vecFromJSArray<double>(Groups[g]);
        const TSpread Spread = SpreadOf(Scores);
        Ranked.push_back({g, {Spread.Mean, Spread.Sd, Scores.size()}});
    }
    // As a batch ranks its configurations.
    std::stable_sort(Ranked.begin(), Ranked.end(), [](const TGroup& A, const TGroup& B) { return A.Scores.Mean > B.Scores.Mean; });
    val Rows = val::array();
    for (const TGroup& Group : Ranked) {
        const TInterval Interval = ConfidenceInterval95(Group.Scores);
        val Row = val::object();
        Row.set("group", Group.Index);
        Row.set("count", Group.Scores.Count);
        Row.set("mean", Group.Scores.Mean);
        Row.set("sd", Group.Scores.Sd);
        Row.set("low", Interval.Low);
        Row.set("high", Interval.High);
        if (&Group != &Ranked.front())
            if (const std::optional<double> P = WelchPValue(Ranked.front().Scores, Group.Scores))
                Row.set("p", *P);
        Rows.call<void>("push", Row);
    }
    return Rows;
}
