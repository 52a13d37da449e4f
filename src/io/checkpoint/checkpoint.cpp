/*
 * Turns a world into a JSON checkpoint and back. Saving takes a snapshot, builds the document from
 * it and writes it to a file. Loading parses the file under a memory budget, checks the document's
 * kind, reads its settings, matches its counts to them, and then builds a world whose engine and
 * controller are overwritten with the saved state. The settings come first because the later
 * checks and readers take their sizes and ranges from them. Failures are raised through the field
 * concerned, and LoadCheckpoint puts the file's path in front.
 */
#include "io/checkpoint/checkpoint.h"

#include <limits>
#include <new>
#include <string>

#include "core/foundation/faults.h"
#include "core/neural/neural_net.h"
#include "core/simulation/computation_version.h"
#include "core/simulation/world_size.h"
#include "io/checkpoint/engine_state.h"
#include "io/checkpoint/json_field.h"
#include "io/checkpoint/json_file.h"
#include "io/checkpoint/settings_json.h"
#include "io/files/input_file.h"

namespace {

using TJson = nlohmann::ordered_json;

// The largest count that still fits once narrowed to int32_t.
constexpr int64_t Int32Max = std::numeric_limits<int32_t>::max();

TJson PointOf(const TSVector2D& Point)
{
    return TJson::array({Point.X, Point.Y});
}

TSVector2D ReadPoint(const TJsonField& Field)
{
    Field.ExpectSize(2, "a point has");
    return {Field.At(0).Real(), Field.At(1).Real()};
}

// A place on the field: the sweepers and the mines of a world never leave it, edges included.
TSVector2D ReadPlace(const TJsonField& Field, const TParams& Settings)
{
    const TSVector2D Place = ReadPoint(Field);
    // Written as the negation of the wanted range, so that a NaN, for which each comparison is
    // false, would be refused too. With a width of 400, an X of 400 passes and 400.5 fails.
    if (!(Place.X >= 0 && Place.X <= Settings.WindowWidth && Place.Y >= 0 && Place.Y <= Settings.WindowHeight))
        Field.Fail(
            "lies outside the field of " + std::to_string(Settings.WindowWidth) + " x " + std::to_string(Settings.WindowHeight));
    return Place;
}

std::vector<double> ReadValues(const TJsonField& Field, size_t Count, const char* What)
{
    // The size is checked before anything is reserved, so a wrong count fails before memory is
    // taken for it.
    Field.ExpectSize(Count, What);
    std::vector<double> Values;
    Values.reserve(Count);
    for (size_t i = 0; i < Count; ++i)
        Values.push_back(Field.At(i).Real());
    return Values;
}

// The keys are those ReadSweeper looks up; a key changed in one must change in the other.
TJson SweeperOf(const TSweeperState& Sweeper)
{
    return {
        {"position", PointOf(Sweeper.Position)},
        {"rotation", Sweeper.Rotation},
        {"look_at", PointOf(Sweeper.LookAt)},
        {"left_track", Sweeper.LeftTrack},
        {"right_track", Sweeper.RightTrack},
        {"speed", Sweeper.Speed},
        {"fitness", Sweeper.Fitness},
        {"closest_mine", Sweeper.ClosestMine},
    };
}

TSweeperState ReadSweeper(const TJsonField& Field, const TParams& Settings)
{
    const int32_t MineCount = Settings.iNumMines;
    TSweeperState Sweeper;
    Sweeper.Position = ReadPlace(Field["position"], Settings);
    Sweeper.Rotation = Field["rotation"].Real();
    // Read as a bare point: unlike the position, it is not held to the field's bounds.
    Sweeper.LookAt = ReadPoint(Field["look_at"]);
    Sweeper.LeftTrack = Field["left_track"].Real();
    Sweeper.RightTrack = Field["right_track"].Real();
    Sweeper.Speed = Field["speed"].Real();
    Sweeper.Fitness = Field["fitness"].Real();
    // An index into the mines: with 40 mines, 0 to 39 are accepted. The max keeps the range from
    // ending below its start when there are none.
    Sweeper.ClosestMine = static_cast<int32_t>(Field["closest_mine"].Integer(0, std::max(MineCount - 1, 0)));
    return Sweeper;
}

// Only a document of this kind, of a layout this program reads, computed as this program computes.
void CheckKind(const TJsonField& Document)
{
    // Has is asked first, so a document without a format gets the same message as one with another
    // format.
    if (!Document.Has("format") || Document["format"].Text() != CheckpointFormat)
        throw minebots::Error("not a minebots checkpoint: its format is not \"" + std::string(CheckpointFormat) + '"');
    // Any positive version is read here, so that a newer one reaches the message below instead of
    // failing as out of range.
    const int64_t Version = Document["version"].Integer(1, std::numeric_limits<int64_t>::max());
    if (Version > CheckpointVersion)
        throw minebots::Error("checkpoint version " + std::to_string(Version) + " is newer than this program reads ("
            + std::to_string(CheckpointVersion) + ')');
    const int64_t Computation = Document["computation_version"].Integer(0, std::numeric_limits<int64_t>::max());
    // Unlike the layout version, this must match exactly: an older computation is refused as well,
    // since the continued run would give other numbers.
    if (Computation != ComputationVersion)
        throw minebots::Error("written by minebots " + Document["program_version"].Text()
            + ", which computes differently (computation version " + std::to_string(Computation) + ", this program's is "
            + std::to_string(ComputationVersion) + "): the run cannot go on as it would have");
}

// Settings that make a world but would fail its run later, refused here where the message can name them.
void CheckRunnable(const TJsonField& Field, const TParams& Settings)
{
    CheckRunnableNetwork(Field, Settings);
    if (Settings.iNumMines < 1)
        Field["iNumMines"].Fail("is " + std::to_string(Settings.iNumMines) + ": a sweeper needs at least one mine");
    // The elite step runs only for an even product, and then copies from the best iNumElite genomes.
    const int64_t EliteProduct = int64_t{Settings.iNumElite} * Settings.iNumCopiesElite;
    // The product is taken in 64 bits, so two int32_t factors cannot overflow. With 30 sweepers
    // and one copy each, an iNumElite of 40 is refused, while 41 passes because its product is odd
    // and the elite step does not run.
    if (EliteProduct > 0 && EliteProduct % 2 == 0 && Settings.iNumElite > Settings.iNumSweepers)
        Field["iNumElite"].Fail("is " + std::to_string(Settings.iNumElite) + ", more genomes than iNumSweepers ("
            + std::to_string(Settings.iNumSweepers) + ") to copy as the elite");
}

// The counts of the document against the settings, so that a world built from them is no larger than the document.
void CheckShape(const TJsonField& Document, const TParams& Settings)
{
    // Raised to 0 before the cast, because a negative count would turn into a huge size_t.
    const auto SweeperCount = static_cast<size_t>(std::max(Settings.iNumSweepers, 0));
    const TJsonField Genomes = Document["genomes"];
    Genomes.ExpectSize(SweeperCount, "iNumSweepers is");
    // Each genome is measured by the network that the settings describe, so changing a layer size
    // in the settings alone makes the document fail here.
    const auto WeightCount = static_cast<size_t>(NetworkWeightCount(Settings));
    for (size_t i = 0; i < SweeperCount; ++i)
        Genomes.At(i)["weights"].ExpectSize(WeightCount, "the network has");
    Document["sweepers"].ExpectSize(SweeperCount, "iNumSweepers is");
    Document["mines"].ExpectSize(static_cast<size_t>(std::max(Settings.iNumMines, 0)), "iNumMines is");
}

void RestoreEngine(const TJsonField& Field, std::mt19937_64& Engine)
{
    TEngineState State;
    Field.ExpectSize(State.size(), "the engine's state has");
    for (size_t i = 0; i < State.size(); ++i)
        State[i] = Field.At(i).Word();
    try {
        // The engine is assigned after EngineFromState has accepted the words, so a refused state
        // leaves it as it was. The error is raised again through Field to name the place in the
        // document.
        Engine = EngineFromState(State);
    } catch (const minebots::Error& Error) {
        Field.Fail(std::string("is not a state of the engine: ") + Error.what());
    }
}

TGenerationBest ReadBest(const TJsonField& Field, const TControllerState& State, const TParams& Settings)
{
    // State.Generations must already be read when this is called.
    if (State.Generations == 0)
        Field.Fail("is there, but no generation has ended");
    TGenerationBest Best;
    Best.Sweeper = static_cast<int32_t>(Field["sweeper"].Integer(0, std::max(Settings.iNumSweepers - 1, 0)));
    Best.Fitness = Field["fitness"].Real();
    Best.Weights = TVector(ReadValues(Field["weights"], static_cast<size_t>(NetworkWeightCount(Settings)), "the network has"));
    return Best;
}

bool ReadEvaluated(const TJsonField& Field, const TControllerState& State)
{
    // Absence is how a checkpoint says no, so the one value accepted is true.
    if (!Field.Flag())
        Field.Fail("is false: a checkpoint leaves it out instead");
    // A generation's end means at least one generation completed and no tick of the next: 5
    // generations with 0 ticks pass, 5 with 1 tick fail.
    if (State.Generations == 0 || State.Ticks != 0)
        Field.Fail("is there, but the checkpoint is not at a generation's end");
    return true;
}

// The state of the document's controller; CheckShape has matched its counts to the settings.
TControllerState ReadState(const TJsonField& Document, const TParams& Settings)
{
    TControllerState State;
    State.Ticks = static_cast<int32_t>(Document["ticks"].Integer(0, std::max(Settings.iNumTicks, 0)));
    State.Generations = static_cast<int32_t>(Document["generations"].Integer(0, Int32Max));
    // Each history holds one value per completed generation, so 3 generations need exactly 3
    // entries in both lists.
    const auto Generations = static_cast<size_t>(State.Generations);
    State.BestHistory = ReadValues(Document["best_history"], Generations, "generations is");
    State.AverageHistory = ReadValues(Document["average_history"], Generations, "generations is");
    State.LastBestFitness = Document["last_breeding"]["best_fitness"].Real();
    State.LastTotalFitness = Document["last_breeding"]["total_fitness"].Real();

    const TJsonField Genomes = Document["genomes"];
    const TJsonField Sweepers = Document["sweepers"];
    const auto WeightCount = static_cast<size_t>(NetworkWeightCount(Settings));
    for (size_t i = 0; i < static_cast<size_t>(Settings.iNumSweepers); ++i) {
        const double Fitness = Genomes.At(i)["fitness"].Real();
        State.Genomes.push_back({Fitness, ReadValues(Genomes.At(i)["weights"], WeightCount, "the network has")});
        State.Sweepers.push_back(ReadSweeper(Sweepers.At(i), Settings));
    }
    const TJsonField Mines = Document["mines"];
    for (size_t i = 0; i < static_cast<size_t>(Settings.iNumMines); ++i)
        State.Mines.push_back(ReadPlace(Mines.At(i), Settings));
    // The optional parts are read after the ticks and generations, which ReadBest and
    // ReadEvaluated check them against.
    if (Document.Has("best"))
        State.Best = ReadBest(Document["best"], State, Settings);
    if (Document.Has("evaluated"))
        State.Evaluated = ReadEvaluated(Document["evaluated"], State);
    if (Document.Has("same_fields")) {
        if (!Document["same_fields"].Flag())
            Document["same_fields"].Fail("is false: a checkpoint leaves it out instead");
        // The field seed is not stored on its own: it is the document's seed, so both come from
        // one entry.
        State.FieldSeed = Document["seed"].Word();
        State.MineMoves = Document["mine_moves"].Integer(0, std::numeric_limits<int64_t>::max());
    }
    return State;
}

}

uint64_t CheckpointBudget(const TJson& Root)
{
    // Without both entries there is nothing to estimate from, so no extra memory is granted.
    if (!Root.is_object() || !Root.contains("settings") || !Root.contains("generations"))
        return 0;
    try {
        const TJsonField Document(Root, "");
        const TParams Settings = ReadSettingsJson(Document["settings"]);
        if (!(PeakWorldBytes(Settings) <= WorldMemoryLimit))
            return 0;
        const auto Generations = static_cast<uint64_t>(Document["generations"].Integer(0, Int32Max));
        const auto Weights = static_cast<uint64_t>(NetworkWeightCount(Settings));
        const auto Sweepers = static_cast<uint64_t>(std::max(Settings.iNumSweepers, 0));
        const auto Mines = static_cast<uint64_t>(std::max(Settings.iNumMines, 0));
        // A genome and a sweeper take about 64 units beside the weights, a mine 6, the best its weights.
        return 2 * Generations + Sweepers * (Weights + 64) + 8 * Mines + Weights;
    } catch (const minebots::Error&) {
        // Settings that cannot be read earn no budget. The error is dropped here because
        // WorldOfCheckpoint reads the settings again and reports it.
        return 0;
    }
}

TJson CheckpointJson(const TCheckpointSnapshot& Snapshot)
{
    const TControllerState& State = Snapshot.State;
    TJson Genomes = TJson::array();
    for (const TGenomeState& Genome : State.Genomes)
        Genomes.push_back({{"fitness", Genome.Fitness}, {"weights", Genome.Weights}});
    TJson Sweepers = TJson::array();
    for (const TSweeperState& Sweeper : State.Sweepers)
        Sweepers.push_back(SweeperOf(Sweeper));
    TJson Mines = TJson::array();
    for (const TSVector2D& Mine : State.Mines)
        Mines.push_back(PointOf(Mine));

    // Entries keep the order they are inserted in, so the settings and generations stand before
    // the histories and the large arrays, where CheckpointBudget needs them. The version is the
    // lowest that covers the optional parts: with a best but neither an evaluated mark nor a field
    // seed it is 2.
    TJson Document = {
        {"format", CheckpointFormat},
        {"version", State.FieldSeed ? CheckpointVersion : State.Evaluated ? 3 : State.Best ? 2 : 1},
        {"program_version", MINEBOTS_VERSION},
        {"computation_version", ComputationVersion},
        {"seed", Snapshot.Seed},
        {"settings", SettingsJson(Snapshot.Settings)},
        {"random", TJson(EngineState(Snapshot.Engine))},
        {"ticks", State.Ticks},
        {"generations", State.Generations},
        {"best_history", State.BestHistory},
        {"average_history", State.AverageHistory},
        {"last_breeding", {{"best_fitness", State.LastBestFitness}, {"total_fitness", State.LastTotalFitness}}},
    };
    if (State.Best)
        Document["best"] = {
            {"sweeper", State.Best->Sweeper}, {"fitness", State.Best->Fitness}, {"weights", State.Best->Weights.Values()}};
    if (State.Evaluated)
        Document["evaluated"] = true;
    if (State.FieldSeed) {
        Document["same_fields"] = true;
        Document["mine_moves"] = State.MineMoves;
    }
    // Added last, and moved so that the large arrays are not copied.
    Document["genomes"] = std::move(Genomes);
    Document["sweepers"] = std::move(Sweepers);
    Document["mines"] = std::move(Mines);
    return Document;
}

TJson CheckpointOf(const minebots::detail::World& World)
{
    // The whole histories are needed, because ReadState refuses lists shorter than the generation
    // count.
    return CheckpointJson(SnapshotOf(World, THistory::Whole));
}

std::unique_ptr<minebots::detail::World> WorldOfCheckpoint(const TJson& Document, const TFrameOptions& Options)
{
    const TJsonField Root(Document, "");
    CheckKind(Root);
    const TParams Settings = ReadSettingsJson(Root["settings"]);
    CheckShape(Root, Settings);
    CheckRunnable(Root["settings"], Settings);
    auto World = std::make_unique<minebots::detail::World>(Settings, Root["seed"].Word(), Options);
    // Set after the world is built, so random numbers that construction may draw do not shift the
    // saved sequence.
    RestoreEngine(Root["random"], World->Random.Engine);
    // ReadState finishes before Restore is called, so a bad entry fails before the controller is
    // touched. The unfinished world is then freed by its unique_ptr.
    World->Controller.Restore(ReadState(Root, Settings));
    return World;
}

std::string CheckpointText(const minebots::detail::World& World)
{
    return JsonText(CheckpointOf(World));
}

void SaveCheckpoint(const minebots::detail::World& World, const std::filesystem::path& Path)
{
    // The same limit that LoadCheckpoint reads with.
    WriteJsonFile(Path, CheckpointOf(World), CheckpointFileLimit);
}

std::unique_ptr<minebots::detail::World> LoadCheckpoint(const std::filesystem::path& Path, const TFrameOptions& Options)
{
    // Outside the try block, so errors raised while reading the file pass on without the prefix
    // added below.
    const TJson Document = ReadJsonFile(Path, CheckpointFileLimit, CheckpointBudget);
    try {
        return WorldOfCheckpoint(Document, Options);
    } catch (const minebots::Error& Error) {
        throw minebots::Error(Path.string() + ": " + Error.what());
    } catch (const std::bad_alloc&) {
        // Turned into the program's own error, so callers handle running out of memory here like a
        // bad document.
        throw minebots::Error(Path.string() + ": its world does not fit in the memory this program may take");
    }
}
