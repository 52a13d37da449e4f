#pragma once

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

// How a world steps its frames. Every choice gives the same numbers; the fastest is the default.
struct TFrameOptions {
    TKernelChoice Kernel = WidestKernel();
    std::optional<TMineSearch> MineSearch; // none: by the number of mines
};

// The whole simulated world: the sweepers, the mines, the genetic algorithm
// that breeds the sweepers' weights, and the fitness of every generation.
class TController {
public:
    // Both must outlive the controller: it reads the settings and draws from Random for as long as it runs.
    TController(const TParams& WorldSettings, TRandom& Random, const TFrameOptions& Options = {});

    // One frame, or, after iNumTicks frames, the end of the generation.
    void Update();
    // Ask and tell: the sweepers and their genomes take these weights, WeightsPerSweeper a sweeper.
    void SetWeights(std::span<const double> Weights);
    // Ends the generation as Update does, keeping every network as it is: no breeding.
    void EndGenerationWithoutBreeding();
    // Breeds the next generation from the genomes' fitness and gives it to the sweepers.
    void Breed();
    // True when the next Update ends the generation instead of moving the sweepers.
    bool AtGenerationEnd() const;
    // The sweepers 0 to EliteSweepers() - 1 carry an elite copy of the last generation end; none before the first.
    int32_t EliteSweepers() const { return Generations > 0 ? GA.EliteCopyCount() : 0; }

    const TParams& Settings;
    int32_t SweeperCount;
    int32_t MineCount;
    std::vector<TMinesweeper> Sweepers;
    int32_t WeightsPerSweeper;
    TGeneticAlgorithm GA;
    TMineField Mines;
    TVector AverageHistory; // entry k: the mean fitness of generation k + 1
    TVector BestHistory;    // entry k: the best fitness of generation k + 1
    int32_t Ticks = 0;
    int32_t Generations = 0;
    int32_t FieldWidth;
    int32_t FieldHeight;
    TKernelChoice Kernel; // how a frame is stepped; every choice gives the same numbers

private:
    void RunFrame();
    void EndGeneration();
    TSVector2D RandomMinePlace();
    void Touched(int32_t Sweeper, int32_t Mine);

    TRandom& FRandom;
    TBatchedFrame FBatch;
};
