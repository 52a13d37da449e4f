// The browser's view of the interface: a run written as the headless runner writes it, and a world
// that steps and draws itself for the page.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>
#include <cstdint>
#include <exception>
#include <string>

#include "core/foundation/number_text.h"
#include "minebots/minebots.h"
#include "web/command_canvas.h"

namespace {

using emscripten::val;

uint64_t SeedOf(const std::string& Text)
{
    uint64_t Seed = 0;
    const auto [End, Failure] = std::from_chars(Text.data(), Text.data() + Text.size(), Seed);
    if (Text.empty() || Failure != std::errc() || End != Text.data() + Text.size())
        throw minebots::Error("the seed is \"" + Text + "\"; it must be decimal digits of a number below 2^64");
    return Seed;
}

minebots::Settings SettingsOf(const val& Text, val& Warnings)
{
    if (Text.isUndefined() || Text.isNull())
        return {};
    minebots::LoadedSettings Loaded = minebots::Settings::FromText(Text.as<std::string>());
    for (const minebots::Warning& Warning : Loaded.Warnings)
        Warnings.call<void>(
            "push", Warning.Line > 0 ? "line " + std::to_string(Warning.Line) + ": " + Warning.Text : Warning.Text);
    return Loaded.Values;
}

template <typename... TValues> void AppendRow(std::string& Rows, TValues... Values)
{
    const char* Separator = "";
    ((Rows.append(Separator).append(TNumberText(static_cast<double>(Values)).Text()), Separator = ","), ...);
    Rows += '\n';
}

// The statistics and agents files of `minebots-headless --csv --agents` for these settings and seed.
val RunText(const minebots::Settings& Values, uint64_t Seed, int32_t Generations)
{
    minebots::World World(Values, Seed);
    std::string Csv = "generation,best_fitness,average_fitness\n";
    std::string Agents = "generation,sweeper,x,y,rotation,fitness\n";
    const auto Ticks = static_cast<int32_t>(Values.Get("iNumTicks"));
    for (int32_t Generation = 1; Generation <= Generations; ++Generation) {
        while (World.Frame() < Ticks)
            World.Step();
        const minebots::StridedView X = World.PositionsX(), Y = World.PositionsY();
        const minebots::StridedView Rotation = World.Headings(), Fitness = World.Fitness();
        for (size_t i = 0; i < World.SweeperCount(); ++i)
            AppendRow(Agents, Generation, i, X[i], Y[i], Rotation[i], Fitness[i]);
        World.Step();
        AppendRow(Csv, Generation, World.BestHistory().back(), World.AverageHistory().back());
    }
    val Result = val::object();
    Result.set("csv", Csv);
    Result.set("agentsCsv", Agents);
    return Result;
}

// Errors reach the page as values: {error} with the programs' text.
template <typename TWork> val Guarded(TWork&& Work)
{
    try {
        return Work();
    } catch (const std::exception& Failure) {
        val Result = val::object();
        Result.set("error", std::string(Failure.what()));
        return Result;
    }
}

val Run(val Settings, std::string Seed, int32_t Generations)
{
    return Guarded([&] {
        val Warnings = val::array();
        const minebots::Settings Values = SettingsOf(Settings, Warnings);
        val Result = RunText(Values, SeedOf(Seed), Generations);
        Result.set("warnings", Warnings);
        return Result;
    });
}

// A world for the page's field, of settings text (undefined: the shipped settings). Raises the
// programs' text for bad settings or a bad seed.
// The programs' text of what would keep these settings and seed from making a world, or nothing.
std::string WorldProblem(val Settings, std::string Seed)
{
    const val Result = Guarded([&] {
        val Warnings = val::array();
        minebots::World(SettingsOf(Settings, Warnings), SeedOf(Seed));
        return val::object();
    });
    return Result["error"].isUndefined() ? std::string() : Result["error"].as<std::string>();
}

class TFieldWorld {
public:
    TFieldWorld(const val& Settings, const std::string& Seed) : FWorld(Checked(Settings), SeedOf(Seed)) {}
    // The programs' text of an error, or nothing.
    std::string Step(int32_t Frames)
    {
        try {
            FWorld.Step(Frames);
            return {};
        } catch (const std::exception& Failure) {
            return Failure.what();
        }
    }
    int32_t Generation() const { return FWorld.Generation(); }
    int32_t FramesPerSecond() const { return static_cast<int32_t>(FWorld.GetSettings().Get("iFramesPerSecond")); }
    val Draw() const
    {
        TCommandCanvas Canvas;
        FWorld.Draw(Canvas);
        return Canvas.Commands();
    }

private:
    static minebots::Settings Checked(const val& Settings)
    {
        val Ignored = val::array();
        return SettingsOf(Settings, Ignored);
    }

    minebots::World FWorld;
};

}

EMSCRIPTEN_BINDINGS(minebots)
{
    emscripten::function("run", &Run);
    emscripten::function("worldProblem", &WorldProblem);
    emscripten::function(
        "shippedSettings", +[] { return minebots::Settings().Text(); });
    emscripten::class_<TFieldWorld>("FieldWorld")
        .constructor<val, std::string>()
        .function("step", &TFieldWorld::Step)
        .function("generation", &TFieldWorld::Generation)
        .function("framesPerSecond", &TFieldWorld::FramesPerSecond)
        .function("draw", &TFieldWorld::Draw);
}
