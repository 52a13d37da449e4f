#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/agent/minesweeper.h"
#include "core/foundation/params.h"
#include "core/kernels/kernel_lanes.h"
#include "core/minefield/mine_field.h"

// One frame of every sweeper, stepped by a frame kernel a group of blocks of lanes at a time,
// with the results of stepping them one by one, bit for bit. Sweepers act in index order: a
// sweeper of the group whose closest mine changes because an earlier one moved a mine is
// stepped again, one by one, and so is a lane that raises.
class TBatchedFrame {
public:
    // Shape is any sweeper's network: they all have the shape of the settings.
    TBatchedFrame(const TParams& Settings, const TNeuralNet& Shape);

    // The kernels step networks of 4 inputs and at least 2 outputs; other shapes raise their
    // errors one by one.
    bool Steps() const { return FSteps; }

    // Called right after sweeper Sweeper touched Mine; it moves the mine.
    using TTouched = std::function<void(int32_t Sweeper, int32_t Mine)>;
    void StepSweepers(
        const TFrameKernel& Kernel, std::span<TMinesweeper> Sweepers, const TMineField& Mines, const TTouched& Touched);
    // The same with a field for each sweeper, Fields[i] for sweeper i, all of one mine count: the
    // lanes run the networks side by side, and each sweeper senses and touches its own field only.
    void RunApart(const TFrameKernel& Kernel, std::span<TMinesweeper> Sweepers, std::span<const TMineField> Fields,
        const TTouched& Touched);

private:
    static void Prefetch(std::span<TMinesweeper> Sweepers, size_t First, size_t Count);
    static void Gather(std::span<TMinesweeper> Sweepers, size_t First, int32_t Lanes, TLanes& Block);
    // Copies the weights of the block's sweepers side by side, where they changed since the last copy.
    const double* Pack(std::span<TMinesweeper> Sweepers, size_t First, int32_t Lanes, const TLanes& Block);
    static void Commit(const TLanes& Block, int32_t Lane, TMinesweeper& Sweeper);
    // Gathers the Count sweepers from First into the group's blocks with their weights, Sense(Block,
    // BlockFirst) finding each block's closest mines; returns the number of blocks.
    template <typename TSense>
    int32_t GatherGroup(const TFrameKernel& Kernel, std::span<TMinesweeper> Sweepers, size_t First, size_t Count, TSense&& Sense);
    // Whether a mine moved to Mine changes the closest mine of the block's lane.
    static bool ChangesClosest(const TLanes& Block, int32_t Lane, int32_t Index, const TSVector2D& Mine);

    const TParams& FSettings;
    bool FSteps;
    std::vector<int32_t> FLayerNeurons;
    std::vector<int32_t> FLayerInputs;
    std::vector<double> FScratch;
    int32_t FWeightCount;
    int32_t FPackedLanes = 0;
    std::vector<double> FPacked;         // block by block of lanes, as TLanes::Weights holds them
    std::vector<uint64_t> FPackedStamps; // per sweeper: the stamp of the weights copied, or 0

    TKernelSettings FKernelSettings;
    std::array<TLanes, MaxBlocks> FGroup;
    int32_t FGroupBlocks = MaxBlocks; // blocks of a group, from the last frame's touches
};
