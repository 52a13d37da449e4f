/*
 * Puts the interface's World and Network on top of the core's controller, for running, steering,
 * evaluating, inspecting, drawing and saving a simulation. Frames advance by Update when the world
 * moves itself and by SteerNext when the caller supplies the tracks; Evaluate and Breed split a
 * generation into two calls for callers with their own weights. FNextSteered links these paths: it
 * is the sweeper due to move, 0 between frames, and calls such as Step, Run, Evaluate and the
 * checkpoint writers refuse while it is not 0. Views of sweepers and mines point into the
 * controller's data, while Weights and Activations return copies.
 */
#include "minebots/world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "api/settings_access.h"
#include "core/foundation/number_text.h"
#include "core/kernels/kernel_choice.h"
#include "core/raster/world_picture.h"
#include "core/simulation/champion_start.h"
#include "core/simulation/controller.h"
#include "core/simulation/drawing.h"
#include "core/simulation/settings_at_fault.h"
#include "core/simulation/shapes.h"
#include "core/simulation/state_hash.h"
#include "io/checkpoint/best_network.h"
#include "io/checkpoint/checkpoint.h"
#include "io/checkpoint/json_file.h"
#include "io/checkpoint/network_file.h"
#include "io/checkpoint/onnx_model.h"
#include "io/files/output_paths.h"
#include "io/files/recording_file.h"
#include "io/files/whole_file.h"
#include "io/runs/recording.h"
#include "io/runs/run.h"

namespace minebots {

namespace {

// An empty name leaves the default of TFrameOptions in place. The names of mine searches are
// judged here, those of kernels by KernelNamed.
TFrameOptions FrameOptionsOf(const WorldOptions& Options)
{
    TFrameOptions Frame;
    if (!Options.Kernel.empty())
        Frame.Kernel = KernelNamed(Options.Kernel);
    if (Options.MineSearch == "scan")
        Frame.MineSearch = TMineSearch::Scan;
    else if (Options.MineSearch == "grid")
        Frame.MineSearch = TMineSearch::Grid;
    else if (!Options.MineSearch.empty())
        throw minebots::Error("the mine search is \"" + Options.MineSearch + "\"; it can be scan or grid");
    Frame.SameFields = Options.SameFields;
    return Frame;
}

// Rows handed on to a report's call, or dropped without one.
class TRowCall final : public TRowSink {
public:
    // Keeps a reference and no copy, so the function must outlive the sink. In Run it belongs to
    // the caller's report, which lasts for the whole call.
    explicit TRowCall(const std::function<void(std::string_view)>& Call) : FCall(Call) {}
    void Write(std::string_view Rows) override
    {
        if (FCall)
            FCall(Rows);
    }

private:
    const std::function<void(std::string_view)>& FCall;
};

// The stride is the distance in bytes between the same member of two neighbours, so a view can
// walk an array of larger objects without copying: elements 48 bytes apart give 48. With fewer
// than two elements Second is not used, and callers pass null.
StridedView ViewOf(const double* First, const double* Second, size_t Count)
{
    return {First, Count, Count > 1 ? reinterpret_cast<const char*>(Second) - reinterpret_cast<const char*>(First) : 0};
}

}

// Held through a shared pointer to const, so copies of a Network share one set of weights that
// none of them can change.
struct Network::Inner {
    TNetworkFile File;
};

Network Network::Load(const std::filesystem::path& Path)
{
    return Network(std::make_shared<const Inner>(Inner{ReadNetworkFile(Path)}));
}

Network Network::FromText(std::string_view Text)
{
    return Network(std::make_shared<const Inner>(Inner{NetworkOfText(Text)}));
}

void Network::CheckFits(const Settings& Values) const
{
    CheckNetworkFits(FInner->File, SettingsAccess::Values(Values));
}

// Lists the nodes from inputs to outputs: 4 inputs, 2 hidden layers of 10 and 2 outputs give 4,
// 10, 10, 2, and no hidden layers give 4, 2. The max keeps a negative layer count from becoming a
// huge size_t.
std::vector<int32_t> Network::Columns() const
{
    const TParams& Shape = FInner->File.Shape;
    std::vector<int32_t> Nodes{Shape.iNumInputs};
    Nodes.insert(Nodes.end(), static_cast<size_t>(std::max(Shape.iNumHidden, 0)), Shape.iNeuronsPerHiddenLayer);
    Nodes.push_back(Shape.iNumOutputs);
    return Nodes;
}

std::span<const double> Network::Weights() const
{
    return FInner->File.Weights.Values();
}

double Network::Bias() const
{
    return FInner->File.Shape.dBias;
}

World::World(const Settings& Values, uint64_t Seed, const WorldOptions& Options) : FSettings(Values)
{
    // Read before the world is built, so a mine search with an unknown name fails early.
    const TFrameOptions Frame = FrameOptionsOf(Options);
    FWorld = std::make_unique<detail::World>(SettingsAccess::Values(Values), Seed, Frame);
}

// The inner world's settings may come from a checkpoint or have taken a network's shape, so they
// replace the defaults in FSettings. StartFrom and StartedAgain rely on the two being equal.
World::World(std::unique_ptr<detail::World> Inner) : FWorld(std::move(Inner))
{
    SettingsAccess::Values(FSettings) = FWorld->Settings;
}

World::~World() = default;
World::World(World&&) noexcept = default;
World& World::operator=(World&&) noexcept = default;

World World::FromCheckpoint(std::string_view Text, const WorldOptions& Options)
{
    return World(WorldOfCheckpoint(ParseJsonText(Text, CheckpointBudget), FrameOptionsOf(Options)));
}

World World::Watching(std::string_view Network, const Settings& Values, uint64_t Seed, const WorldOptions& Options)
{
    return Watching(Network::FromText(Network), Values, Seed, Options);
}

// The settings take on the network's shape before the world is built, so that its sweepers have
// brains the weights fit. The network is kept in FWatched for StartedAgain, which would otherwise
// start a plain world.
World World::Watching(const minebots::Network& Watched, const Settings& Values, uint64_t Seed, const WorldOptions& Options)
{
    const TNetworkFile& File = Watched.FInner->File;
    auto Inner
        = std::make_unique<detail::World>(WithNetworkShape(SettingsAccess::Values(Values), File), Seed, FrameOptionsOf(Options));
    WatchNetwork(Inner->Controller, File.Weights);
    World Watching(std::move(Inner));
    Watching.FWatched = Watched;
    return Watching;
}

// Only the settings and a watched network carry over. What was bred so far does not, nor does a
// network given to StartFrom, since that one is not kept in FWatched.
World World::StartedAgain(uint64_t Seed, const WorldOptions& Options) const
{
    if (FWatched)
        return Watching(*FWatched, FSettings, Seed, Options);
    return {FSettings, Seed, Options};
}

// The leading :: reaches the core's function; without it the name would find this member instead.
// The same holds for the other calls written this way.
World World::LoadCheckpoint(const std::filesystem::path& Path, const WorldOptions& Options)
{
    return World(::LoadCheckpoint(Path, FrameOptionsOf(Options)));
}

std::string World::CheckpointText() const
{
    // A checkpoint keeps whole frames only: the sweepers moved so far would be lost.
    RefuseWithinSteeredFrame("be kept");
    return ::CheckpointText(*FWorld);
}

void World::SaveCheckpoint(const std::filesystem::path& Path) const
{
    // Refused before the writer is called, so a checkpoint already at Path stays as it is.
    RefuseWithinSteeredFrame("be kept");
    ::SaveCheckpoint(*FWorld, Path);
}

std::string World::OnnxModel() const
{
    return ChampionOnnx(*FWorld);
}

void World::ExportOnnx(const std::filesystem::path& Path) const
{
    // The model is complete before the file is touched, so a failure to build it leaves an older
    // file alone.
    WriteWholeFile(Path, ChampionOnnx(*FWorld));
}

std::string World::BestNetworkText() const
{
    return JsonText(BestNetworkOf(*FWorld));
}

uint64_t World::Seed() const
{
    return FWorld->Seed;
}

// Frames counts calls of Update, including the one that closes a generation. Zero or a negative
// number does nothing.
void World::Step(int64_t Frames)
{
    RefuseWithinSteeredFrame("step by itself");
    for (int64_t i = 0; i < Frames; ++i)
        FWorld->Controller.Update();
}

// The loop ends once the generation has run all its frames, and the one further Update closes it
// and moves on. Called in mid-generation, this finishes the generation under way; called at its
// end, it makes only that last Update.
void World::RunGeneration()
{
    RefuseWithinSteeredFrame("step by itself");
    TController& Controller = FWorld->Controller;
    while (!Controller.AtGenerationEnd())
        Controller.Update();
    Controller.Update();
}

// ShouldStop is asked before each frame but not before the Update that closes a generation, so one
// that has run all its frames is still closed and counted. A stop can leave the world in
// mid-generation: the result leaves that generation out, and a later call carries on from there. A
// Count of zero or less returns 0.
int32_t World::RunGenerations(int32_t Count, const std::function<bool()>& ShouldStop)
{
    RefuseWithinSteeredFrame("step by itself");
    TController& Controller = FWorld->Controller;
    int32_t Completed = 0;
    for (; Completed < Count; ++Completed) {
        while (!Controller.AtGenerationEnd()) {
            if (ShouldStop && ShouldStop())
                return Completed;
            Controller.Update();
        }
        Controller.Update();
    }
    return Completed;
}

int32_t World::Run(int32_t Generations, const RunReport& Report)
{
    RefuseWithinSteeredFrame("step by itself");
    // Both sinks live on this stack frame, for the length of the run. Statistics is passed even
    // without a call and then drops its rows, while missing Agents become a null pointer, which
    // tells the run that no one wants those rows.
    TRowCall Statistics(Report.Statistics);
    TRowCall Agents(Report.Agents);
    return ::RunWithReport(FWorld->Controller, Generations,
        {Statistics, Report.Agents ? &Agents : nullptr, Report.Progress, Report.AfterBreeding, Report.StopRequested,
            Report.AfterFrame});
}

void World::StartFrom(const minebots::Network& Champion)
{
    const TController& Controller = FWorld->Controller;
    if (Controller.GetTicks() != 0 || Controller.GetGenerations() != 0)
        throw Error("a run starts from a network before its first frame, not at generation "
            + std::to_string(Controller.GetGenerations()) + " frame " + std::to_string(Controller.GetTicks()));
    // Checked before the weights are handed over, against the settings this world was built with.
    Champion.CheckFits(FSettings);
    StartFromNetwork(FWorld->Controller, Champion.FInner->File.Weights);
}

std::string World::Kernel() const
{
    // The name is the kernel's own, such as avx or sse2; an empty choice is reported as
    // OneByOneName.
    const TKernelChoice Choice = FWorld->Controller.SteppingKernel();
    return Choice ? Choice->Name : std::string(OneByOneName);
}

int32_t World::Frame() const
{
    return FWorld->Controller.GetTicks();
}

int32_t World::Generation() const
{
    return FWorld->Controller.GetGenerations();
}

std::span<const double> World::BestHistory() const
{
    return FWorld->Controller.GetBestHistory().Values();
}

std::span<const double> World::AverageHistory() const
{
    return FWorld->Controller.GetAverageHistory().Values();
}

double World::BestFitness() const
{
    return FWorld->Controller.GetGA().BestFitness;
}

size_t World::SweeperCount() const
{
    return FWorld->Controller.GetSweepers().size();
}

size_t World::MineCount() const
{
    return static_cast<size_t>(FWorld->Controller.GetMines().Count());
}

size_t World::WeightCount() const
{
    return static_cast<size_t>(FWorld->Controller.GetWeightsPerSweeper());
}

int32_t World::FieldWidth() const
{
    return FWorld->Controller.GetFieldWidth();
}

int32_t World::FieldHeight() const
{
    return FWorld->Controller.GetFieldHeight();
}

// The address of a second sweeper is taken only if there is one, since ViewOf needs it for the
// stride alone. The view reads the sweepers in place, so its values can change with the next frame
// and it must not outlive the world.
StridedView World::PositionsX() const
{
    const auto& Sweepers = FWorld->Controller.GetSweepers();
    return ViewOf(&Sweepers[0].Position.X, Sweepers.size() > 1 ? &Sweepers[1].Position.X : nullptr, Sweepers.size());
}

StridedView World::PositionsY() const
{
    const auto& Sweepers = FWorld->Controller.GetSweepers();
    return ViewOf(&Sweepers[0].Position.Y, Sweepers.size() > 1 ? &Sweepers[1].Position.Y : nullptr, Sweepers.size());
}

StridedView World::Headings() const
{
    const auto& Sweepers = FWorld->Controller.GetSweepers();
    return ViewOf(&Sweepers[0].Rotation, Sweepers.size() > 1 ? &Sweepers[1].Rotation : nullptr, Sweepers.size());
}

StridedView World::Fitness() const
{
    const auto& Sweepers = FWorld->Controller.GetSweepers();
    return ViewOf(&Sweepers[0].Fitness, Sweepers.size() > 1 ? &Sweepers[1].Fitness : nullptr, Sweepers.size());
}

StridedView World::MinesX() const
{
    const auto Mines = FWorld->Controller.GetMines().Items();
    return ViewOf(&Mines[0].X, Mines.size() > 1 ? &Mines[1].X : nullptr, Mines.size());
}

StridedView World::MinesY() const
{
    const auto Mines = FWorld->Controller.GetMines().Items();
    return ViewOf(&Mines[0].Y, Mines.size() > 1 ? &Mines[1].Y : nullptr, Mines.size());
}

// An index past the last sweeper throws std::out_of_range from at. The weights are copied, so they
// keep their values when the world moves on.
std::vector<double> World::Weights(size_t Sweeper) const
{
    const std::span<const double> Flat = FWorld->Controller.GetSweepers().at(Sweeper).Brain.Weights();
    return {Flat.begin(), Flat.end()};
}

// The inputs are sensed now, from the present mines, so the result shows what the brain makes of
// the current state and is no record of the last frame. They go in front of the layers' outputs,
// so the lists run from input to output like Network::Columns.
std::vector<std::vector<double>> World::Activations(size_t Sweeper) const
{
    const TMinesweeper& Chosen = FWorld->Controller.GetSweepers().at(Sweeper);
    const TVector Inputs = Chosen.SensedInputs(FWorld->Controller.GetMines());
    std::vector<std::vector<double>> Layers = Chosen.Brain.LayerOutputs(Inputs);
    Layers.emplace(Layers.begin(), Inputs.Values().begin(), Inputs.Values().end());
    return Layers;
}

// The network gets its own copy of the settings and weights, so later frames and breeding do not
// alter it.
minebots::Network World::SweeperNetwork(size_t Sweeper) const
{
    const TNeuralNet& Brain = FWorld->Controller.GetSweepers().at(Sweeper).Brain;
    return minebots::Network(
        std::make_shared<const Network::Inner>(Network::Inner{{FWorld->Settings, TVector(Brain.Weights())}}));
}

size_t World::EliteCount() const
{
    return static_cast<size_t>(FWorld->Controller.EliteSweepers());
}

std::optional<SettingsError> World::SettingsAtFault(const Error& Failure) const
{
    return ::SettingsAtFault(Failure, FWorld->Controller);
}

uint64_t World::StateHash() const
{
    return ::StateHash(*FWorld);
}

void World::Draw(Canvas& Surface, View Shown) const
{
    DrawWorld(FWorld->Controller, Shown, Surface);
}

Picture World::Render(PixelFormat Format, const PictureOptions& Options) const
{
    return DrawPicture(FWorld->Controller, Options).ToPicture(Format);
}

std::span<const Color> World::Palette()
{
    return ::Palette;
}

std::span<const Point> World::SweeperShape()
{
    return ::SweeperShape;
}

std::string World::RecordGif(const RecordOptions& Options, const std::function<bool()>& ShouldStop)
{
    return RecordRun(*FWorld, Options, ShouldStop);
}

void World::Record(const std::filesystem::path& Path, const RecordOptions& Options)
{
    // The encoder and the path are settled before the run is recorded, so an unsuitable file is
    // refused at once and not after all the frames. The file is written only when the recording is
    // complete.
    const TEncoderMaker MakeEncoder = EncoderForFile(Path);
    CheckOutputPaths({{{"the recording", Path}, TOutputKind::WholeFile}});
    WriteWholeFile(Path, RecordRun(*FWorld, Options, {}, MakeEncoder));
}

bool World::SameFields() const
{
    return FWorld->Controller.GetFieldSeed().has_value();
}

// Runs one generation on the caller's weights and returns the fitness of each sweeper, in the
// sweepers' order. All checks come before SetWeights, so a refused call changes nothing. Weights
// is one flat list: 3 sweepers of 10 weights take 30 values.
std::vector<double> World::Evaluate(std::span<const double> Weights, bool Alone)
{
    RefuseWithinSteeredFrame("step by itself");
    TController& Controller = FWorld->Controller;
    if (Controller.GetTicks() != 0)
        throw Error("evaluate runs a whole generation: call it at a generation's start, not at frame "
            + std::to_string(Controller.GetTicks()));
    if (Weights.size() != SweeperCount() * WeightCount())
        throw Error("evaluate needs " + std::to_string(SweeperCount()) + " x " + std::to_string(WeightCount()) + " weights, not "
            + std::to_string(Weights.size()));
    for (double Weight : Weights)
        if (!std::isfinite(Weight))
            throw Error("evaluate needs finite weights, not " + std::string(TNumberText(Weight).Text()));
    Controller.SetWeights(Weights);
    if (Alone)
        Controller.RunAlone(FWorld->Seed);
    // No further Update follows the loop as it does in RunGeneration: EndEvaluation closes this
    // generation, and breeding waits for a call of Breed.
    while (!Controller.AtGenerationEnd())
        Controller.Update();
    // Copied out before EndEvaluation, while the sweepers still hold the results of the frames
    // just run.
    std::vector<double> Fitness;
    for (const TMinesweeper& Sweeper : Controller.GetSweepers())
        Fitness.push_back(Sweeper.Fitness);
    Controller.EndEvaluation();
    return Fitness;
}

void World::Breed()
{
    if (!FWorld->Controller.GetEvaluated())
        throw Error("breed follows an evaluate: no generation has been evaluated since the last breeding");
    FWorld->Controller.Breed();
}

// Zero means that no sweeper has moved in the current frame. Then completes the sentence of the
// message, so it has to be a verb phrase such as "be kept".
void World::RefuseWithinSteeredFrame(const char* Then) const
{
    if (FNextSteered != 0)
        throw Error("the running frame is steered one sweeper at a time: sweeper " + std::to_string(FNextSteered)
            + " moves next, before the world can " + Then);
}

// Refuses NaN and both infinities. It needs no world, so SteeredWorlds can check the tracks of all
// its worlds in one call before any of them moves.
void World::RefuseNonFinite(std::span<const double> Tracks)
{
    for (const double Track : Tracks)
        if (!std::isfinite(Track))
            throw Error("track values must be finite, not " + std::string(TNumberText(Track).Text()));
}

// The length must match exactly, and at throws for an unknown sweeper before anything is written
// to Observation.
void World::Observe(size_t Sweeper, std::span<double> Observation) const
{
    const TController& Controller = FWorld->Controller;
    if (Observation.size() != ObservationSize)
        throw Error("an observation has " + std::to_string(ObservationSize) + " values, not " + std::to_string(Observation.size()));
    const std::array<double, ObservationSize> Inputs = Controller.GetSweepers().at(Sweeper).Observation(Controller.GetMines());
    std::copy(Inputs.begin(), Inputs.end(), Observation.begin());
}

void World::ObserveAll(std::span<double> Observations) const
{
    if (Observations.size() != SweeperCount() * ObservationSize)
        throw Error("the observations of " + std::to_string(SweeperCount()) + " sweepers take "
            + std::to_string(SweeperCount() * ObservationSize) + " values, not " + std::to_string(Observations.size()));
    for (size_t i = 0; i < SweeperCount(); ++i)
        Observe(i, Observations.subspan(i * ObservationSize, ObservationSize));
}

bool World::AtGenerationEnd() const
{
    return FWorld->Controller.AtGenerationEnd();
}

// Moves the sweeper that is due and returns 1 if the controller reports a touch, otherwise 0. With
// 3 sweepers, three calls move 0, 1 and 2, and the third also ends the frame. Until then the calls
// that need whole frames are refused.
double World::SteerNext(double Left, double Right)
{
    TController& Controller = FWorld->Controller;
    // Here the caller has to call Step once, which closes the generation; steering can then go on
    // in the next.
    if (Controller.AtGenerationEnd())
        throw Error("the generation has run its " + std::to_string(Controller.GetTicks())
            + " frames: a step ends it before sweepers can be steered again");
    RefuseNonFinite(std::array{Left, Right});
    const bool Touched = Controller.SteerSweeper(static_cast<int32_t>(FNextSteered), Left, Right);
    // Counted up only after the move, so a call that throws earlier leaves the same sweeper due.
    if (++FNextSteered == SweeperCount()) {
        FNextSteered = 0;
        Controller.EndSteeredFrame();
    }
    return Touched ? 1 : 0;
}

void World::Steer(std::span<const double> Tracks, std::span<double> Rewards)
{
    if (Tracks.size() != 2 * SweeperCount() || Rewards.size() != SweeperCount())
        throw Error("a frame of " + std::to_string(SweeperCount()) + " sweepers takes " + std::to_string(2 * SweeperCount())
            + " track values and gives as many rewards as sweepers, not " + std::to_string(Tracks.size()) + " and "
            + std::to_string(Rewards.size()));
    // A frame begun with SteerNext has to be finished that way, or the first pair would go to a
    // sweeper in the middle of the row.
    RefuseWithinSteeredFrame("step by itself");
    // Refused before any sweeper moves, so that a frame is steered whole or not at all.
    RefuseNonFinite(Tracks);
    // Tracks holds a left and a right value for each sweeper in turn, so sweeper 2 takes Tracks[4]
    // and Tracks[5]. The last call ends the frame.
    for (size_t i = 0; i < SweeperCount(); ++i)
        Rewards[i] = SteerNext(Tracks[2 * i], Tracks[2 * i + 1]);
}

// Feeds rows of inputs through the brains without moving a sweeper. With no Sweeper given, row i
// goes to sweeper i and there must be one row for each; with one given, that brain takes all the
// rows, however many there are. At a width of 4, 12 values make 3 rows.
std::vector<double> World::NetworkOutputs(std::span<const double> Inputs, std::optional<size_t> Sweeper) const
{
    const auto& Sweepers = FWorld->Controller.GetSweepers();
    const auto Width = static_cast<size_t>(Sweepers.front().Brain.InputCount);
    const size_t Rows = Inputs.size() / Width;
    if (Inputs.size() % Width != 0 || (!Sweeper && Rows != Sweepers.size()))
        throw Error("the networks take rows of " + std::to_string(Width) + " inputs"
            + (Sweeper ? std::string() : ", one row for each of the " + std::to_string(Sweepers.size()) + " sweepers")
            + ", not " + std::to_string(Inputs.size()) + " values");
    // Checked ahead of the loop, because the indexing there does no checking of its own.
    if (Sweeper && *Sweeper >= Sweepers.size())
        throw Error("there is no sweeper " + std::to_string(*Sweeper) + " of " + std::to_string(Sweepers.size()));
    std::vector<double> Outputs;
    for (size_t i = 0; i < Rows; ++i) {
        const TVector Row(Inputs.subspan(i * Width, Width));
        // The last of the layers' outputs is the network's own output, and the rows' outputs are
        // joined into one flat list in row order.
        const std::vector<double> Tracks = Sweepers[Sweeper.value_or(i)].Brain.LayerOutputs(Row).back();
        Outputs.insert(Outputs.end(), Tracks.begin(), Tracks.end());
    }
    return Outputs;
}

}
