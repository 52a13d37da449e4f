#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/agent/minesweeper.h"
#include "core/foundation/params.h"
#include "core/foundation/random.h"
#include "core/foundation/vector.h"
#include "core/genetic/genetic_algorithm.h"
#include "core/geometry/vector2d.h"
#include "core/kernels/kernel_choice.h"
#include "core/minefield/mine_field.h"
#include "core/simulation/batched_frame.h"

// How a world steps its frames. Every kernel and search gives the same numbers; the fastest is the default.
struct TFrameOptions {
    TKernelChoice Kernel = WidestKernel();
    std::optional<TMineSearch> MineSearch = std::nullopt; // none: by the number of mines
    bool SameFields = false; // see TController::FieldSeed
};

// What a stream derived from the seed is for: its kind comes first in the words that derive it.
enum class TStreamKind : uint64_t { Field = 0, MineMove = 1, Alone = 2 };

// The network that earned the most in a generation, the first by number among equals, as its genome
// stood at the generation's end, before breeding.
struct TGenerationBest {
    int32_t Sweeper = 0;
    double Fitness = 0;
    TVector Weights;
};

// What a sweeper's run has changed of it.
struct TSweeperState {
    TSVector2D Position;
    double Rotation = 0;
    TSVector2D LookAt;
    double LeftTrack = 0;
    double RightTrack = 0;
    double Speed = 0;
    double Fitness = 0;
    int32_t ClosestMine = 0;
};

struct TGenomeState {
    double Fitness = 0;
    std::vector<double> Weights;
};

// Everything of a controller that its run changes, as a value: what a checkpoint keeps, and what
// Restore puts back. Its counts are the controller's own.
struct TControllerState {
    int32_t Ticks = 0;
    int32_t Generations = 0;
    std::vector<double> BestHistory;
    std::vector<double> AverageHistory;
    double LastBestFitness = 0;
    double LastTotalFitness = 0;
    std::vector<TGenomeState> Genomes;
    std::optional<TGenerationBest> Best;
    bool Evaluated = false;
    std::vector<TSweeperState> Sweepers;
    std::vector<TSVector2D> Mines;
    std::optional<uint64_t> FieldSeed; // with same fields: see TController::FieldSeed
    int64_t MineMoves = 0;
};

// The whole simulated world: the sweepers, the mines, the genetic algorithm
// that breeds the sweepers' weights, and the fitness of every generation.
class TController {
public:
    // Both must outlive the controller: it reads the settings and draws from Random for as long as it runs.
    TController(const TParams& WorldSettings, TRandom& Random, const TFrameOptions& Options = {});

    // One frame, or, after iNumTicks frames, the end of the generation.
    void Update();
    // Outside control: the sweeper moves by these track values in place of its network's outputs
    // and touches as in a frame, where the sweepers move in index order. True when it touched a mine.
    bool SteerSweeper(int32_t Sweeper, double Left, double Right);
    // Ends a frame whose sweepers all moved by SteerSweeper.
    void EndSteeredFrame();
    // Ask and tell: the sweepers and their genomes take these weights, WeightsPerSweeper a sweeper.
    void SetWeights(std::span<const double> Weights);
    // From now on a generation's end sends the same networks out again: one network can be watched round after round.
    void StopBreeding() { Breeding = false; }
    // The next Update ends the generation, whatever frames it has left.
    void SkipToGenerationEnd() { Ticks = std::max(Ticks, Settings.iNumTicks); }
    // Ends the generation as Update does, keeping every network as it is: no breeding.
    void EndGenerationWithoutBreeding();
    // The same at the end of a generation of weights given from outside, which Breed may follow.
    void EndEvaluation();
    // Breeds the next generation from the genomes' fitness and gives it to the sweepers.
    void Breed();
    // From now on every generation's field comes from Seed, beginning with the running one's; only
    // at a generation's start.
    void UseSameFields(uint64_t Seed);
    // Every sweeper runs the rest of the generation alone, on its own copy of the mines as they are
    // now, its mine moves drawn from (Seed, generation, sweeper); the world's mines do not change.
    // The kernels step the fields side by side, one lane each.
    void RunAlone(uint64_t Seed);
    // Takes a state of a controller of the same settings whole, every sweeper's network its genome's weights.
    void Restore(const TControllerState& State);
    // True when the next Update ends the generation instead of moving the sweepers.
    bool AtGenerationEnd() const;
    // The sweepers 0 to EliteSweepers() - 1 carry an elite copy of the last generation end; none before the first.
    int32_t EliteSweepers() const { return Breeding && Generations > 0 ? GA.EliteCopyCount() : 0; }
    // The kernel that steps the frames: none where the networks have a shape that the kernels do not step.
    TKernelChoice SteppingKernel() const { return FBatch.Steps() ? Kernel : nullptr; }

    // The fields, read only.
    const TParams& GetSettings() const { return Settings; }
    int32_t GetSweeperCount() const { return SweeperCount; }
    int32_t GetMineCount() const { return MineCount; }
    const std::vector<TMinesweeper>& GetSweepers() const { return Sweepers; }
    int32_t GetWeightsPerSweeper() const { return WeightsPerSweeper; }
    const TGeneticAlgorithm& GetGA() const { return GA; }
    const TMineField& GetMines() const { return Mines; }
    const TVector& GetAverageHistory() const { return AverageHistory; }
    const TVector& GetBestHistory() const { return BestHistory; }
    const std::optional<TGenerationBest>& GetLastBest() const { return LastBest; }
    int32_t GetTicks() const { return Ticks; }
    int32_t GetGenerations() const { return Generations; }
    int32_t GetFieldWidth() const { return FieldWidth; }
    int32_t GetFieldHeight() const { return FieldHeight; }
    TKernelChoice GetKernel() const { return Kernel; }
    bool GetEvaluated() const { return Evaluated; }
    bool GetBreeding() const { return Breeding; }
    const std::optional<uint64_t>& GetFieldSeed() const { return FieldSeed; }
    int64_t GetMineMoves() const { return MineMoves; }

private:
    const TParams& Settings;
    int32_t SweeperCount;
    int32_t MineCount;
    std::vector<TMinesweeper> Sweepers;
    int32_t WeightsPerSweeper;
    TGeneticAlgorithm GA;
    TMineField Mines;
    TVector AverageHistory; // entry k: the mean fitness of generation k + 1
    TVector BestHistory;    // entry k: the best fitness of generation k + 1
    std::optional<TGenerationBest> LastBest; // of the last generation completed; none before the first
    int32_t Ticks = 0;
    int32_t Generations = 0;
    int32_t FieldWidth;
    int32_t FieldHeight;
    TKernelChoice Kernel; // how a frame is stepped; every choice gives the same numbers
    // The generation was ended by an evaluation of weights given from outside, which Breed may follow;
    // any further frame or breeding ends that.
    bool Evaluated = false;
    // Without breeding a generation's end only records its fitness and sends the same networks out
    // again, so that one network can be watched round after round.
    bool Breeding = true;
    // Same fields: the field of generation g (mines, sweepers' places and headings) is drawn from
    // (FieldSeed, g) and its mine move n from (FieldSeed, g, n), not from the world's stream, so that
    // every world of one seed meets the same field at each generation's start. None: the world's draws.
    std::optional<uint64_t> FieldSeed;
    int64_t MineMoves = 0; // mines moved in the running generation, counted only for same fields

    void RunFrame();
    void EndGeneration();
    void TakeFitness();      // the genomes take their sweepers' fitness
    void RecordGeneration(); // the histories take the generation's statistics, and the next begins
    TSVector2D RandomMinePlace(TRandom& Random) const;
    void Touched(int32_t Sweeper, int32_t Mine);
    void StartField(); // the next generation's places, as the world's draws or its same field make them
    void DrawField();

    TRandom& FRandom;
    TBatchedFrame FBatch;
    TTouchReach FReach;
};

// One simulation, owning everything it reads and draws from: its settings,
// its random numbers and the controller with all the simulated state. Worlds
// share nothing, so several can run side by side in threads. The controller
// keeps references to the settings and the generator, so a world stays where
// it was built.
namespace minebots::detail {

class World {
public:
    World(const TParams& Loaded, uint64_t RunSeed, const TFrameOptions& Options = {})
        : Settings(Loaded), Seed(RunSeed), Random(RunSeed), Controller(Settings, Random, Options)
    {
        if (Options.SameFields)
            Controller.UseSameFields(RunSeed);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const TParams Settings;
    const uint64_t Seed;
    TRandom Random;
    TController Controller;
};

}
