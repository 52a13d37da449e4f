#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "minebots/canvas.h"
#include "minebots/errors.h"
#include "minebots/picture.h"
#include "minebots/settings.h"

namespace minebots {

// The library's own world, which a World holds.
namespace detail {
class World;
}

// Values spaced Stride bytes apart: a field of every sweeper or mine, read in place, by index or
// in a range-for.
struct StridedView {
    const double* Data = nullptr; // the first value
    size_t Count = 0;             // how many values
    std::ptrdiff_t Stride = 0; // bytes
    // The value of that index, below Count.
    double operator[](size_t Index) const
    {
        return *reinterpret_cast<const double*>(
            reinterpret_cast<const char*>(Data) + static_cast<std::ptrdiff_t>(Index) * Stride);
    }

    class Iterator;
    // The first value and the end, for a range-for and the standard algorithms.
    Iterator begin() const;
    Iterator end() const;
};

// Walks a view's values in order, holding a copy of the view; any standard algorithm of forward
// iterators takes it.
class StridedView::Iterator {
public:
    // What the standard's forward iterators ask of it: the values read, and steps one value on.
    using value_type = double;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const StridedView& View, size_t Index) : FView(View), FIndex(Index) {}
    double operator*() const { return FView[FIndex]; }
    Iterator& operator++()
    {
        ++FIndex;
        return *this;
    }
    Iterator operator++(int)
    {
        const Iterator Before = *this;
        ++FIndex;
        return Before;
    }
    bool operator==(const Iterator& Other) const { return FIndex == Other.FIndex; }

private:
    StridedView FView;
    size_t FIndex = 0;
};

// The first value, defined once Iterator is complete.
inline StridedView::Iterator StridedView::begin() const
{
    return {*this, 0};
}

// One past the last value.
inline StridedView::Iterator StridedView::end() const
{
    return {*this, Count};
}

// How a world steps its frames. Every kernel and search gives the same numbers; the defaults are the fastest.
struct WorldOptions {
    std::string Kernel;     // "scalar", "sse2", "sse4", "avx", "avx2", "avx512" ("simd128" in WebAssembly); empty: the widest this CPU runs
    std::string MineSearch; // "scan" or "grid"; empty: by the number of mines
    // Generation g's field (the mines, the sweepers' places and headings) is drawn from (seed, g), and
    // its mine moves from (seed, g, the move's number), not from the world's running stream: every world
    // of one seed meets the same field at each generation's start, whatever its weights did before.
    // Off, the default, keeps every seeded run as it was. A checkpoint brings its own.
    bool SameFields = false;
};

// A network to breed from or to watch, read from the text of a --save-best file or of a checkpoint:
// its best, the network that earned the most in the last generation completed. Raises Error.
class Network {
public:
    // Every error is one line that names the file; FileError when it cannot be read.
    static Network Load(const std::filesystem::path& Path);
    static Network FromText(std::string_view Text);

    // Raises Error naming the first of the settings that shapes or runs the network otherwise.
    void CheckFits(const Settings& Values) const;

    // The nodes of every column of the network, its bias nodes left out: the inputs, each hidden
    // layer's neurons, the outputs.
    std::vector<int32_t> Columns() const;
    // The weights in flat order: layer by layer, neuron by neuron, each neuron's bias weight last.
    std::span<const double> Weights() const;
    // The value of every bias node (dBias).
    double Bias() const;

private:
    friend class World;
    struct Inner;
    explicit Network(std::shared_ptr<const Inner> Read) : FInner(std::move(Read)) {}
    std::shared_ptr<const Inner> FInner;
};

// What World::Run reports, generation by generation: the rows of the headless runner's files and
// the calls it keeps the run by. Every member may be left empty.
struct RunReport {
    // CSV rows, each ending in a line break: generation,best_fitness,average_fitness, the header first.
    std::function<void(std::string_view Rows)> Statistics = {};
    // generation,sweeper,x,y,rotation,fitness of every sweeper at each generation's end, the header
    // first; empty: no rows are made.
    std::function<void(std::string_view Rows)> Agents = {};
    // After a generation's row: its number and the best fitness of the whole run so far.
    std::function<void(int32_t Generation, double BestSoFar)> Progress = {};
    // After a generation has bred the next, with its number.
    std::function<void(int32_t Generation)> AfterBreeding = {};
    // Asked between frames; true ends the run, leaving the unfinished generation out of the rows.
    std::function<bool()> StopRequested = {};
    // After every frame, the generation's end with its breeding too.
    std::function<void()> AfterFrame = {};
};

// One simulation: sweepers, mines, the genetic algorithm and the fitness history. Worlds share
// nothing and may run side by side in threads. The storage of sweepers and mines is allocated
// once, so the views below stay valid for the world's life.
class World {
public:
    // Raises SettingsError when the settings cannot make a world.
    World(const Settings& Values, uint64_t Seed, const WorldOptions& Options = {});
    ~World();
    World(World&&) noexcept;
    World& operator=(World&&) noexcept;

    // A checkpoint in the programs' format, as text or a file; reading raises Error saying what is wrong.
    static World FromCheckpoint(std::string_view Text, const WorldOptions& Options = {});
    static World LoadCheckpoint(const std::filesystem::path& Path, const WorldOptions& Options = {});
    std::string CheckpointText() const;
    // A world that watches one network round after round without breeding, as `--watch` does:
    // Network is the text of a --save-best file or of a checkpoint, whose network brings its shape
    // and response; Values give the rest of the field and Seed places it. Raises Error.
    static World Watching(std::string_view Network, const Settings& Values, uint64_t Seed, const WorldOptions& Options = {});
    // The same of a network read already.
    static World Watching(const minebots::Network& Watched, const Settings& Values, uint64_t Seed, const WorldOptions& Options = {});
    // Written whole or not at all. Both refuse within a frame steered one sweeper at a time.
    void SaveCheckpoint(const std::filesystem::path& Path) const;
    // The best network as an ONNX model, with the settings, seed and state hash in its metadata: the
    // network that earned the most in the last generation completed, which a checkpoint keeps as its
    // best. Raises Error before the first generation ends, or on a world resumed from a checkpoint
    // without a best (version 1) until a generation ends.
    std::string OnnxModel() const;
    void ExportOnnx(const std::filesystem::path& Path) const;
    // The same network as the text of a --save-best file.
    std::string BestNetworkText() const;

    // The settings and the seed that the world was made with.
    const Settings& GetSettings() const { return FSettings; }
    uint64_t Seed() const;
    // A world of the same settings from generation 0, its field placed by Seed: the window's run
    // started again. One that watches a network watches the same one again.
    World StartedAgain(uint64_t Seed, const WorldOptions& Options = {}) const;

    // Frames is a number of steps: a step moves every sweeper once, or, after iNumTicks of them,
    // ends the generation and breeds the next.
    void Step(int64_t Frames = 1);
    // Steps to the end of the running generation and through its breeding.
    void RunGeneration();
    // Runs Count generations; ShouldStop, asked between frames, may end it early. Returns the
    // generations completed.
    int32_t RunGenerations(int32_t Count, const std::function<bool()>& ShouldStop = {});
    // Runs Generations whole generations, numbered on from those completed, as the headless runner
    // does: the rows of each reach Report as it ends. Returns the generations completed.
    int32_t Run(int32_t Generations, const RunReport& Report);
    // Breeds the first generation from Champion, as --population-from does: genome 0 takes its
    // weights as they are, every further one a mutated copy. Before the first frame only; raises Error
    // when the network does not fit the settings.
    void StartFrom(const minebots::Network& Champion);

    // The frame kernel that steps this world: a kernel's name, or "scalar" (one sweeper at a time), also
    // for networks of a shape that no kernel steps, whichever kernel was asked for.
    std::string Kernel() const;
    int32_t Frame() const;      // frames of the running generation so far
    int32_t Generation() const; // completed generations
    // Entry k belongs to generation k + 1.
    std::span<const double> BestHistory() const;
    std::span<const double> AverageHistory() const;
    // The best fitness of the last generation ranked, by which the fitness graph sets its height; 0 before.
    double BestFitness() const;

    size_t SweeperCount() const; // iNumSweepers
    size_t MineCount() const;    // iNumMines
    size_t WeightCount() const;  // weights of one network
    // The field's size, WindowWidth x WindowHeight: its pictures' pixels, and the bounds of every place.
    int32_t FieldWidth() const;
    int32_t FieldHeight() const;
    // Every sweeper's place on the field, x and y.
    StridedView PositionsX() const;
    StridedView PositionsY() const;
    StridedView Headings() const; // radians; heading r faces (-sin r, cos r)
    StridedView Fitness() const;  // mines swept in the running generation
    // Every mine's place on the field, x and y.
    StridedView MinesX() const;
    StridedView MinesY() const;
    // Sweeper i's network weights in flat order: layer by layer, neuron by neuron, bias last.
    std::vector<double> Weights(size_t Sweeper) const;
    // What sweeper i's network makes of what it senses now, by the network's own arithmetic: the
    // inputs first, then every layer's outputs, the last being the tracks'. Raises Error when the
    // inputs do not fit the network.
    std::vector<std::vector<double>> Activations(size_t Sweeper) const;
    // Sweeper i's network as it stands, with its shape: what the inspector draws.
    minebots::Network SweeperNetwork(size_t Sweeper) const;
    // Sweepers 0 to EliteCount() - 1 carry unchanged copies of the last generation's best.
    size_t EliteCount() const;
    // Where the settings of this world caused Failure, an error of a frame or a breeding, the error
    // that names them, of the first setting it names: "Invalid number of inputs passed to
    // TNeuralNet.Update!!! (iNumInputs is 5; a sweeper gives 4)"; nothing where none is known to be at fault.
    std::optional<SettingsError> SettingsAtFault(const Error& Failure) const;

    // One number for the whole state: two worlds that agree on it agree on every later frame.
    uint64_t StateHash() const;
    void Draw(Canvas& Surface, View Shown = View::Field) const;
    // The picture that minebots-headless --png-field and --png-graph write, drawn by the library's own
    // rasterizer at the field's size: the same pixels on every machine and in every front-end.
    Picture Render(PixelFormat Format = PixelFormat::Rgb, const PictureOptions& Options = {}) const;
    // That picture as a PNG file, written whole or not at all; not in the browser's build, which
    // writes no picture files.
    void SavePicture(const std::filesystem::path& Path, const PictureOptions& Options = {}) const;
    // The colours of an Indexed picture.
    static std::span<const Color> Palette();
    // The points of the field's figure of a sweeper, +Y forward, 1 half its width: the left track
    // (0 to 3), the right track (4 to 7), the rear crossbar (8, 9), and the front crossbar with its nose (10 to 15).
    static std::span<const Point> SweeperShape();
    // Runs the world from its state through the last generation listed and returns the GIF of the
    // listed generations' frames, as minebots-headless --record writes it; ShouldStop, asked between
    // frames, may end it early, with an empty result. Raises Error when a listed generation has begun.
    std::string RecordGif(const RecordOptions& Options = {}, const std::function<bool()>& ShouldStop = {});
    // The same, written whole to FILE.gif, or to FILE.webm (VP8) where the library has ffmpeg's.
    void Record(const std::filesystem::path& Path, const RecordOptions& Options = {});

    // Ask and tell: runs one generation with these weights (SweeperCount() x WeightCount(), row by
    // row), with the world's own draws, and returns every sweeper's fitness; the generation counts,
    // and no breeding follows. Only at the start of a generation: raises Error otherwise.
    // The rows share one field: a candidate's fitness depends on the others, which take mines from
    // it. Alone, candidate k runs by itself on the mines as they are at the generation's start, from
    // sweeper k's place and heading, its mine moves drawn from (seed, generation, k): one row's
    // fitness depends on that row only. The world's mines then stay as they were; its generation and
    // history advance as in a shared evaluation, and its own draws give the next start places.
    std::vector<double> Evaluate(std::span<const double> Weights, bool Alone = false);
    // Whether the world draws its fields as WorldOptions::SameFields says.
    bool SameFields() const;
    // Breeds the next generation from the fitness of the last Evaluate; raises Error without one.
    void Breed();

    // Outside control: actions in place of the networks' outputs, observations and rewards out.
    // What sweeper i's network would be given now, in its order: the unit vector from its
    // closest mine to it, then its heading (ObservationSize values). Raises Error as a frame would
    // where there is no direction to a mine.
    static constexpr size_t ObservationSize = 4;
    void Observe(size_t Sweeper, std::span<double> Observation) const;
    // Every sweeper's, row by row (SweeperCount() x ObservationSize).
    void ObserveAll(std::span<double> Observations) const;
    // True when the next Step ends the generation; steering then raises Error.
    bool AtGenerationEnd() const;
    // The sweeper that moves next in the running frame: 0 but while a frame is steered one sweeper
    // at a time, when Step raises Error.
    size_t NextSteered() const { return FNextSteered; }
    // Moves the next sweeper by these track values, which stand for its network's two outputs before
    // the turn limit, and returns the mines it touched; sweepers move in index order, each sensing
    // after the earlier ones moved, and the frame ends with the last. Raises Error for values that
    // are not finite.
    double SteerNext(double Left, double Right);
    // A whole frame: Tracks holds left and right of every sweeper, row by row, and Rewards takes
    // every sweeper's mines touched.
    void Steer(std::span<const double> Tracks, std::span<double> Rewards);
    // Raises Error for a track value that is not finite.
    static void RefuseNonFinite(std::span<const double> Tracks);
    // The outputs of the built-in networks, row by row, for rows of inputs: row i through sweeper
    // Sweeper's network, or through sweeper i's without one. Raises Error for rows that do not fit.
    std::vector<double> NetworkOutputs(std::span<const double> Inputs, std::optional<size_t> Sweeper = {}) const;

private:
    friend class LiveRecording;
    friend class RunRecording;
    friend class RunKeeper;
    friend class CheckpointWriter;
    explicit World(std::unique_ptr<detail::World> Inner);
    void RefuseWithinSteeredFrame(const char* Then) const;
    std::unique_ptr<detail::World> FWorld;
    Settings FSettings;
    size_t FNextSteered = 0;
    std::optional<minebots::Network> FWatched; // of a world that watches one
};

}
