/*
 * Keeps one world for the page and answers its questions about it. Each constructor fills FWorld
 * or raises, so the methods use it without a test. Step is what moves the world on; on the way it
 * gathers agent rows in FAgentRows and feeds the recording if one runs. The other methods read the
 * world or hand over what Step gathered, and arrays leave as copies, so later steps do not change
 * what the page holds.
 */
#include "web/page_world.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "inspector/selection.h"
#include "minebots/runs.h"
#include "web/command_canvas.h"
#include "web/page_inputs.h"
#include "web/page_values.h"

using emscripten::val;

namespace {

// Gathered first: a call into JavaScript for every value would take seconds at 100,000 sweepers.
val Doubles(const minebots::StridedView& View)
{
    std::vector<double> Values(View.Count);
    for (size_t i = 0; i < View.Count; ++i)
        Values[i] = View[i];
    return DoublesOf(Values);
}

}

TPageWorld::TPageWorld(const val& Changes, const std::string& Seed)
{
    const minebots::Settings Values = SettingsWith(Changes);
    // Settings that would fail in the first frame are refused now, as those that make no world.
    Values.Validate();
    // An optional, so that the settings can be checked before the world is made from them.
    FWorld.emplace(Values, SeedOf(Seed));
}

TPageWorld::TPageWorld(const val& Changes, const std::string& Seed, const std::string& Network)
{
    FWorld.emplace(minebots::World::Watching(Network, SettingsWith(Changes), SeedOf(Seed)));
    // Checks the settings the world really holds. If they are refused the constructor raises and
    // the world goes with it.
    FWorld->GetSettings().Validate();
}

// FStartGeneration reads FWorld, which works because FWorld is declared first in the class;
// members are initialised in that order.
TPageWorld::TPageWorld(const std::string& Checkpoint)
    : FWorld(minebots::World::FromCheckpoint(Checkpoint)), FStartGeneration(FWorld->Generation())
{
}

std::string TPageWorld::Seed() const
{
    return std::to_string(FWorld->Seed());
}

val TPageWorld::Values() const
{
    return SettingsValues(FWorld->GetSettings());
}

void TPageWorld::Step(int32_t Frames)
{
    const auto Ticks = static_cast<int32_t>(FWorld->GetSettings().Get("iNumTicks"));
    // Frames up to a generation's end at once, or one by one into a recording; a generation's rows
    // before the frame that breeds.
    while (Frames > 0) {
        // With iNumTicks 2000, the world at frame 1990 and Step(25), the first pass runs 10
        // frames. The second finds 0 left, writes the rows and runs the one breeding frame, which
        // leaves 14 for the next generation. With iNumTicks 0 every frame is a generation end.
        int32_t Run = Ticks - FWorld->Frame();
        if (Run <= 0) {
            FAgentRows += minebots::AgentRows(*FWorld);
            Run = 1;
        }
        Run = FRecording ? 1 : std::min(Run, Frames);
        FWorld->Step(Run);
        if (FRecording)
            FRecording->Frame(*FWorld);
        Frames -= Run;
    }
}

void TPageWorld::StartRecording()
{
    // A recording already running is dropped and a new one begins.
    FRecording.emplace(*FWorld);
}

int32_t TPageWorld::RecordedFrames() const
{
    return FRecording ? FRecording->FrameCount() : -1;
}

val TPageWorld::RecordedFrame() const
{
    // Valid only while a recording runs, which RecordedFrames tells by not being -1; the same
    // holds for StopRecording.
    const minebots::Picture Frame = FRecording->LastFrame();
    val Result = val::object();
    Result.set("width", Frame.Width);
    Result.set("height", Frame.Height);
    Result.set("rgb", BytesOf(Frame.Pixels.data(), Frame.Pixels.size()));
    return Result;
}

val TPageWorld::StopRecording()
{
    // Finish comes before the reset, which destroys the recording; the bytes are then copied from
    // the local string.
    const std::string Gif = FRecording->Finish();
    FRecording.reset();
    return BytesOf(Gif.data(), Gif.size());
}

std::string TPageWorld::TakeAgentRows()
{
    // Leaves the store empty, so each row is handed over once.
    return std::exchange(FAgentRows, {});
}

int32_t TPageWorld::Generation() const
{
    return FWorld->Generation();
}

int32_t TPageWorld::Frame() const
{
    return FWorld->Frame();
}

val TPageWorld::Sweepers() const
{
    val Result = val::object();
    Result.set("x", Doubles(FWorld->PositionsX()));
    Result.set("y", Doubles(FWorld->PositionsY()));
    Result.set("heading", Doubles(FWorld->Headings()));
    Result.set("fitness", Doubles(FWorld->Fitness()));
    Result.set("eliteCount", FWorld->EliteCount());
    return Result;
}

val TPageWorld::History() const
{
    val Result = val::object();
    Result.set("best", DoublesOf(FWorld->BestHistory()));
    Result.set("average", DoublesOf(FWorld->AverageHistory()));
    return Result;
}

double TPageWorld::LatestBest() const
{
    const std::span<const double> Best = FWorld->BestHistory();
    return Best.empty() ? 0 : Best.back();
}

int32_t TPageWorld::Leader() const
{
    return LeaderOf(*FWorld);
}

int32_t TPageWorld::Rank(int32_t Sweeper) const
{
    return FitnessRank(*FWorld, Sweeper);
}

val TPageWorld::Inspect(int32_t Sweeper) const
{
    const std::vector<double> Weights = FWorld->Weights(static_cast<size_t>(Sweeper));
    val Layers = val::array();
    // Each layer becomes an array of its own, as layers may differ in size.
    for (const std::vector<double>& Layer : FWorld->Activations(static_cast<size_t>(Sweeper)))
        Layers.call<void>("push", DoublesOf(Layer));
    val Result = val::object();
    Result.set("weights", DoublesOf(Weights));
    Result.set("layers", Layers);
    return Result;
}

val TPageWorld::Draw(bool Graph) const
{
    TCommandCanvas Canvas;
    FWorld->Draw(Canvas, Graph ? minebots::View::Graph : minebots::View::Field);
    return Canvas.Commands();
}

std::string TPageWorld::StatisticsCsv() const
{
    // A world resumed at generation 40 gives its rows from 41 on; one made anew starts from 0 and
    // gives all.
    return std::string(minebots::StatisticsHeader) + minebots::StatisticsRows(*FWorld, FStartGeneration);
}

std::string TPageWorld::Checkpoint() const
{
    return FWorld->CheckpointText();
}

std::string TPageWorld::BestNetwork() const
{
    return FWorld->BestNetworkText();
}

val TPageWorld::Onnx() const
{
    const std::string Model = FWorld->OnnxModel();
    return BytesOf(Model.data(), Model.size());
}

