// The browser's view of the interface, the inspector's selection and the run control: a run written
// as the headless runner writes it, and the page's world. Every call throws what the programs raise
// as a JavaScript Error with their text, and the page's worker turns that into {error}.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/selection.h"
#include "io/files/input_file.h"
#include "minebots/minebots.h"
#include "run_control/run_control.h"
#include "web/class_board.h"
#include "web/page_inputs.h"
#include "web/page_values.h"
#include "web/page_world.h"

namespace {

using emscripten::val;

// What Work returns; what it raises is thrown on as a JavaScript Error.
template <typename TWork> decltype(auto) ThrownAsError(TWork&& Work)
{
    // The text is copied out of the handler because what() lives only as long as the exception.
    // The JavaScript throw then happens after the handler has ended and the C++ exception is gone.
    std::string Failure;
    try {
        // With decltype(auto) the wrapper returns exactly what Work returns, a value or nothing at
        // all.
        return Work();
    } catch (const std::exception& Raised) {
        // Only what derives from std::exception is turned into an Error; anything else thrown
        // passes through unchanged.
        Failure = Raised.what();
    }
    // Control leaves here by the throw, so this path has no value to return.
    val::global("Error").new_(Failure).throw_();
}

// Call: Function, or a member function as a function of its object, by ThrownAsError.
template <auto Function> struct TBound;

// Matches a free function and takes its result and argument types from the pointer. Call thus has
// the very signature of Function, from which embind works out the conversions: for Nearest, two
// val references and two doubles.
template <typename TResult, typename... TArguments, TResult (*Function)(TArguments...)> struct TBound<Function> {
    static TResult Call(TArguments... Arguments)
    {
        // Capturing by reference is enough, as the lambda runs before Call returns. The arguments
        // are passed on as named variables, so a parameter taken by value, such as a std::string,
        // is copied once more.
        return ThrownAsError([&] { return Function(Arguments...); });
    }
};

// Matches a non-const member function such as TPageWorld::Step. The object becomes the first
// parameter, the form in which embind accepts a free function as a method of a class.
template <typename TResult, typename TClass, typename... TArguments, TResult (TClass::*Method)(TArguments...)>
struct TBound<Method> {
    static TResult Call(TClass& Object, TArguments... Arguments)
    {
        return ThrownAsError([&] { return (Object.*Method)(Arguments...); });
    }
};

// A pointer to a const member function is a different type and would not match the specialisation
// above, so TPageWorld::Seed and the other const methods come through here.
template <typename TResult, typename TClass, typename... TArguments, TResult (TClass::*Method)(TArguments...) const>
struct TBound<Method> {
    static TResult Call(const TClass& Object, TArguments... Arguments)
    {
        return ThrownAsError([&] { return (Object.*Method)(Arguments...); });
    }
};

// A plain function pointer, as embind expects. Function is a template argument and not a captured
// value, so each bound function has a Call of its own and needs no state.
template <auto Function> constexpr auto Bound = &TBound<Function>::Call;

// {csv, agentsCsv, warnings, kernel}; Kernel: as WorldOptions::Kernel, empty the widest.
val RunAsHeadless(val Settings, std::string Seed, int32_t Generations, std::string Kernel)
{
    // A val is a handle to the JavaScript array, so what SettingsOf pushes through it is seen
    // again when the array is put into Result.
    val Warnings = val::array();
    // Bad settings text or a bad seed raises here, before any generation runs.
    minebots::World World(SettingsOf(Settings, Warnings).Values, SeedOf(Seed), {Kernel, ""});
    std::string Csv;
    std::string Agents;
    minebots::RunReport Report;
    // Rows is only a view, so its text is copied within the call, and appended because the rows
    // may come in several pieces. Both callbacks refer to local strings, so Report must not
    // outlive this function.
    Report.Statistics = [&](std::string_view Rows) { Csv += Rows; };
    Report.Agents = [&](std::string_view Rows) { Agents += Rows; };
    World.Run(Generations, Report);
    val Result = val::object();
    Result.set("csv", Csv);
    Result.set("agentsCsv", Agents);
    Result.set("warnings", Warnings);
    // Asked of the world and not repeated from the argument, which may be empty.
    Result.set("kernel", World.Kernel());
    return Result;
}

// {values, warnings, given} of a settings file's text, as the programs read it; given counts the
// settings it names.
val ReadSettings(std::string Text)
{
    val Warnings = val::array();
    // The text is wrapped as a JavaScript string, which is neither undefined nor null. An empty
    // text is therefore parsed as a file and does not stand for the shipped settings.
    const minebots::LoadedSettings Loaded = SettingsOf(val(Text), Warnings);
    val Result = val::object();
    Result.set("values", SettingsValues(Loaded.Values));
    Result.set("warnings", Warnings);
    Result.set("given", Loaded.Given);
    return Result;
}

val SettingKeyNames()
{
    val Keys = val::array();
    // The same list in the same order as SettingsValues walks, so these names are exactly the keys
    // of the values objects.
    for (const std::string& Key : minebots::Settings::Keys())
        Keys.call<void>("push", Key);
    return Keys;
}

std::string AgentsHeaderText()
{
    // Copied into a std::string, which embind hands to the page as a JavaScript string.
    return std::string(minebots::AgentsHeader);
}

val FileLimits()
{
    // A double arrives as an ordinary JavaScript number, whatever integer type the limits have,
    // and holds whole numbers exactly up to 2^53.
    val Limits = val::object();
    Limits.set("settings", static_cast<double>(SettingsFileLimit));
    Limits.set("checkpoint", static_cast<double>(CheckpointFileLimit));
    return Limits;
}

val ShippedValues()
{
    // Default-constructed settings are the shipped ones, the same base on which SettingsWith
    // applies its changes.
    return SettingsValues(minebots::Settings());
}

// The sweeper nearest to a point of the field among those of X and Y (arrays of their places), as the
// window chooses one by a click.
int32_t Nearest(const val& X, const val& Y, double AtX, double AtY)
{
    const std::vector<double> Xs = emscripten::vecFromJSArray<double>(X);
    const std::vector<double> Ys = emscripten::vecFromJSArray<double>(Y);
    // Makes an accessor from index to coordinate. It holds a reference, so Xs and Ys have to live
    // until NearestSweeper returns. If Y is shorter than X, at() raises and the page gets an
    // Error.
    const auto Of = [](const std::vector<double>& Values) { return [&Values](size_t i) { return Values.at(i); }; };
    // X sets the number of sweepers; places in Y beyond that number are not looked at.
    return NearestSweeper(Xs.size(), Of(Xs), Of(Ys), AtX, AtY);
}

TPageWorld* NewWorld(const val& Changes, const std::string& Seed)
{
    // The object belongs to the JavaScript handle and lives until the page calls delete() on it.
    // If the constructor raises, new frees the memory and the page gets no object.
    return new TPageWorld(Changes, Seed);
}

TPageWorld* NewWatchingWorld(const val& Changes, const std::string& Seed, const std::string& Network)
{
    // Embind tells constructors apart by their number of arguments alone: two here without a
    // network, three with one, one for a checkpoint. A further constructor needs a count not yet
    // taken.
    return new TPageWorld(Changes, Seed, Network);
}

TPageWorld* NewResumedWorld(const std::string& Checkpoint)
{
    return new TPageWorld(Checkpoint);
}

}

EMSCRIPTEN_BINDINGS(minebots)
{
    // The quoted names are the page's interface: renaming a C++ function changes nothing for the
    // page, while changing a string breaks its callers.
    emscripten::function("run", Bound<&RunAsHeadless>);
    emscripten::function("readSettings", Bound<&ReadSettings>);
    emscripten::function("settingKeys", Bound<&SettingKeyNames>);
    emscripten::function("replayRun", Bound<&ReplayRun>);
    emscripten::function("rankGroups", Bound<&RankGroups>);
    emscripten::function("agentsHeader", Bound<&AgentsHeaderText>);
    emscripten::function("fileLimits", Bound<&FileLimits>);
    emscripten::function("shippedValues", Bound<&ShippedValues>);
    emscripten::function("nearestSweeper", Bound<&Nearest>);
    // The constructors are factories returning raw pointers, so that their errors too pass through
    // ThrownAsError; allow_raw_pointers is what lets embind accept them.
    emscripten::class_<TPageWorld>("PageWorld")
        .constructor(Bound<&NewWorld>, emscripten::allow_raw_pointers())
        .constructor(Bound<&NewWatchingWorld>, emscripten::allow_raw_pointers())
        .constructor(Bound<&NewResumedWorld>, emscripten::allow_raw_pointers())
        .function("seed", Bound<&TPageWorld::Seed>)
        .function("values", Bound<&TPageWorld::Values>)
        .function("step", Bound<&TPageWorld::Step>)
        .function("startRecording", Bound<&TPageWorld::StartRecording>)
        .function("recordedFrames", Bound<&TPageWorld::RecordedFrames>)
        .function("recordedFrame", Bound<&TPageWorld::RecordedFrame>)
        .function("stopRecording", Bound<&TPageWorld::StopRecording>)
        .function("takeAgentRows", Bound<&TPageWorld::TakeAgentRows>)
        .function("generation", Bound<&TPageWorld::Generation>)
        .function("frame", Bound<&TPageWorld::Frame>)
        .function("sweepers", Bound<&TPageWorld::Sweepers>)
        .function("history", Bound<&TPageWorld::History>)
        .function("latestBest", Bound<&TPageWorld::LatestBest>)
        .function("leader", Bound<&TPageWorld::Leader>)
        .function("rank", Bound<&TPageWorld::Rank>)
        .function("inspect", Bound<&TPageWorld::Inspect>)
        .function("draw", Bound<&TPageWorld::Draw>)
        .function("statisticsCsv", Bound<&TPageWorld::StatisticsCsv>)
        .function("checkpoint", Bound<&TPageWorld::Checkpoint>)
        .function("bestNetwork", Bound<&TPageWorld::BestNetwork>)
        .function("onnx", Bound<&TPageWorld::Onnx>);
    // Holds no world: the page makes it separately from PageWorld and passes what is needed
    // between the two.
    emscripten::class_<TRunControl>("RunControl")
        .constructor<>()
        .function("togglePause", Bound<&TRunControl::TogglePause>)
        .function("pause", Bound<&TRunControl::Pause>)
        .function("step", Bound<&TRunControl::Step>)
        .function("faster", Bound<&TRunControl::Faster>)
        .function("slower", Bound<&TRunControl::Slower>)
        .function("paused", Bound<&TRunControl::Paused>)
        .function("speed", Bound<&TRunControl::Speed>)
        .function("framesThisPass", Bound<&TRunControl::FramesThisPass>)
        .function("status", Bound<&TRunControl::Status>);
}
