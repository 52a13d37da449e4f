// The browser's view of the interface: a run written as the headless runner writes it, and the
// page's world.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "io/files/input_file.h"
#include "minebots/minebots.h"
#include "web/class_board.h"
#include "web/page_inputs.h"
#include "web/page_values.h"
#include "web/page_world.h"
#include "web/run_files.h"

namespace {

using emscripten::val;

// Kernel: as WorldOptions::Kernel; empty, the widest.
val Run(val Settings, std::string Seed, int32_t Generations, std::string Kernel)
{
    return Guarded([&] {
        val Warnings = val::array();
        minebots::World World(SettingsOf(Settings, Warnings).Values, SeedOf(Seed), {Kernel, ""});
        const TRunFiles Files = RunFiles(World, Generations);
        val Result = val::object();
        Result.set("csv", Files.Csv);
        Result.set("agentsCsv", Files.Agents);
        Result.set("warnings", Warnings);
        Result.set("kernel", World.Kernel());
        return Result;
    });
}

// {values, warnings, given} of a settings file's text, as the programs read it; given counts the
// settings it names.
val ReadSettings(std::string Text)
{
    val Warnings = val::array();
    const minebots::LoadedSettings Loaded = SettingsOf(val(Text), Warnings);
    val Result = val::object();
    Result.set("values", SettingsValues(Loaded.Values));
    Result.set("warnings", Warnings);
    Result.set("given", Loaded.Given);
    return Result;
}

val SettingKeys()
{
    val Keys = val::array();
    for (const std::string& Key : minebots::Settings::Keys())
        Keys.call<void>("push", Key);
    return Keys;
}

}

EMSCRIPTEN_BINDINGS(minebots)
{
    emscripten::function("run", &Run);
    emscripten::function("readSettings", &ReadSettings);
    emscripten::function("settingKeys", &SettingKeys);
    emscripten::function("replayRun", &ReplayRun);
    emscripten::function("rankGroups", &RankGroups);
    emscripten::function(
        "agentsHeader", +[] { return TRunFiles().Agents; });
    emscripten::function(
        "fileLimits", +[] {
            val Limits = val::object();
            Limits.set("settings", static_cast<double>(SettingsFileLimit));
            Limits.set("checkpoint", static_cast<double>(CheckpointFileLimit));
            return Limits;
        });
    emscripten::function(
        "shippedValues", +[] { return SettingsValues(minebots::Settings()); });
    emscripten::class_<TPageWorld>("PageWorld")
        .constructor<val, std::string>()
        .constructor<val, std::string, std::string>()
        .constructor<std::string>()
        .function("error", &TPageWorld::Error)
        .function("seed", &TPageWorld::Seed)
        .function("values", &TPageWorld::Values)
        .function("step", &TPageWorld::Step)
        .function("startRecording", &TPageWorld::StartRecording)
        .function("recordedFrames", &TPageWorld::RecordedFrames)
        .function("recordedFrame", &TPageWorld::RecordedFrame)
        .function("stopRecording", &TPageWorld::StopRecording)
        .function("takeAgentRows", &TPageWorld::TakeAgentRows)
        .function("generation", &TPageWorld::Generation)
        .function("frame", &TPageWorld::Frame)
        .function("sweepers", &TPageWorld::Sweepers)
        .function("history", &TPageWorld::History)
        .function("latestBest", &TPageWorld::LatestBest)
        .function("inspect", &TPageWorld::Inspect)
        .function("draw", &TPageWorld::Draw)
        .function("statisticsCsv", &TPageWorld::StatisticsCsv)
        .function("checkpoint", &TPageWorld::Checkpoint)
        .function("bestNetwork", &TPageWorld::BestNetwork)
        .function("onnx", &TPageWorld::Onnx);
}
