/*
 * Steps many sweepers at once by copying them into blocks of lanes, running a kernel over a group
 * of blocks and copying the results back. GatherGroup loads a group and has its caller find the
 * closest mines; then Kernel.Step computes the new states in the blocks, leaving the sweepers as
 * they were. StepSweepers serves sweepers that share one field, where a touch can alter what later
 * ones should have seen, while RunApart gives each sweeper a field of its own. Lanes that the
 * kernel marks as faulty are stepped by the sweeper's own Update instead.
 */
#include "core/simulation/batched_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace {

constexpr size_t ScratchAlignment = 64;


}

TBatchedFrame::TBatchedFrame(const TParams& Settings, const TNeuralNet& Shape)
    : FSettings(Settings),
      FSteps(Shape.InputCount == 4 && Shape.Layers.back().NeuronCount >= 2),
      FWeightCount(Shape.WeightCount()),
      FKernelSettings{},
      FGroup{}
{
    int32_t Widest = 0;
    for (const TNeuronLayer& Layer : Shape.Layers) {
        FLayerNeurons.push_back(Layer.NeuronCount);
        FLayerInputs.push_back(Layer.InputsPerNeuron);
        Widest = std::max(Widest, Layer.NeuronCount);
    }
    // Room for two values a neuron of the widest layer in every lane of a full group. The extra 64
    // bytes let std::align move the start up to a multiple of 64 without running short at the end.
    FScratch.resize(2 * static_cast<size_t>(Widest) * MaxLanes * MaxBlocks + ScratchAlignment / sizeof(double));
    void* Room = FScratch.data();
    size_t Space = FScratch.size() * sizeof(double);
    // Set only once both layer lists are complete, because the kernel's settings keep pointers
    // into them and into FScratch; growing any of these later would leave the pointers dangling.
    // The mines are filled in by StepSweepers and RunApart before they call Step.
    FKernelSettings = {FLayerNeurons.data(), FLayerInputs.data(), static_cast<int32_t>(FLayerNeurons.size()), Widest,
        Settings.dBias, Settings.dActivationResponse, Settings.dMaxTurnRate, static_cast<double>(Settings.WindowWidth),
        static_cast<double>(Settings.WindowHeight), nullptr, 0, 0,
        static_cast<double*>(std::align(ScratchAlignment, 2 * sizeof(double), Room, Space))};
}

// Only a hint to the processor, with no effect on results. First may lie past the last sweeper, in
// which case the loop does not run.
void TBatchedFrame::Prefetch(std::span<TMinesweeper> Sweepers, size_t First, size_t Count)
{
    // Thousands of sweepers outgrow the caches.
    for (size_t i = First; i < std::min(Sweepers.size(), First + Count); ++i) {
        __builtin_prefetch(&Sweepers[i]);
        __builtin_prefetch(&Sweepers[i].Position);
        __builtin_prefetch(&Sweepers[i].ClosestMine);
    }
}

// Keeps the weights interleaved, weight k of lane i at k * Lanes + i, and reuses them from call to
// call. Only a lane whose brain has a new stamp is copied again, so equal stamps must mean equal
// weights. Gather has to run first, as it sets Block.Count.
const double* TBatchedFrame::Pack(std::span<TMinesweeper> Sweepers, size_t First, int32_t Lanes, const TLanes& Block)
{
    const size_t BlockWeights = static_cast<size_t>(FWeightCount) * static_cast<size_t>(Lanes);
    // Another lane or sweeper count moves every weight to a new place, so all stamps are reset. A
    // stamp of 0 marks a slot as not yet packed, which relies on no brain bearing it.
    if (FPackedLanes != Lanes || FPackedStamps.size() != Sweepers.size()) {
        FPackedLanes = Lanes;
        FPackedStamps.assign(Sweepers.size(), 0);
        // Rounded up to whole blocks: 30 sweepers in 8 lanes take 37 / 8 = 4. Lanes past the last
        // sweeper keep weights of 0.
        FPacked.assign((Sweepers.size() + static_cast<size_t>(Lanes) - 1) / static_cast<size_t>(Lanes) * BlockWeights, 0);
    }
    // First must be a multiple of Lanes, or the block would start inside another's weights.
    double* Packed = FPacked.data() + First / static_cast<size_t>(Lanes) * BlockWeights;
    for (int32_t i = 0; i < Block.Count; ++i) {
        const TNeuralNet& Brain = Sweepers[First + static_cast<size_t>(i)].Brain;
        uint64_t& Stamp = FPackedStamps[First + static_cast<size_t>(i)];
        if (Stamp == Brain.WeightsStamp())
            continue;
        Stamp = Brain.WeightsStamp();
        const std::span<const double> Weights = Brain.Weights();
        for (size_t k = 0; k < Weights.size(); ++k)
            Packed[k * static_cast<size_t>(Lanes) + static_cast<size_t>(i)] = Weights[k];
    }
    return Packed;
}

// First must be below the number of sweepers, so that Count is at least 1 and there is a last
// sweeper to repeat.
void TBatchedFrame::Gather(std::span<TMinesweeper> Sweepers, size_t First, int32_t Lanes, TLanes& Block)
{
    Block.Count = static_cast<int32_t>(std::min(Sweepers.size() - First, static_cast<size_t>(Lanes)));
    for (int32_t i = 0; i < Lanes; ++i) {
        // Lanes past the last sweeper repeat it; their results are dropped.
        const TMinesweeper& Sweeper = Sweepers[First + static_cast<size_t>(std::min(i, Block.Count - 1))];
        Block.PositionX[i] = Sweeper.Position.X;
        Block.PositionY[i] = Sweeper.Position.Y;
        Block.LookAtX[i] = Sweeper.LookAt.X;
        Block.LookAtY[i] = Sweeper.LookAt.Y;
        Block.Rotation[i] = Sweeper.Rotation;
        Block.ClosestMine[i] = Sweeper.ClosestMine;
    }
}

void TBatchedFrame::Commit(const TLanes& Block, int32_t Lane, TMinesweeper& Sweeper)
{
    Sweeper.ClosestMine = Block.ClosestMine[Lane];
    Sweeper.LeftTrack = Block.LeftTrack[Lane];
    Sweeper.RightTrack = Block.RightTrack[Lane];
    Sweeper.Rotation = Block.NewRotation[Lane];
    Sweeper.Speed = Block.Speed[Lane];
    Sweeper.LookAt = TSVector2D(Block.NewLookAtX[Lane], Block.NewLookAtY[Lane]);
    Sweeper.Position = TSVector2D(Block.NewPositionX[Lane], Block.NewPositionY[Lane]);
}

// Tells whether mine Index, now at the place Mine, would alter the lane's search result. It
// measures from the position the lane was loaded with, which Commit does not overwrite in the
// block.
bool TBatchedFrame::ChangesClosest(const TLanes& Block, int32_t Lane, int32_t Index, const TSVector2D& Mine)
{
    const double Best = Block.Distance[Lane];
    const bool Found = Best < 99999;
    // The lane's own closest mine has moved, so its result is out of date wherever the mine went.
    if (Found && Block.ClosestMine[Lane] == Index)
        return true;
    const double ToMineX = Mine.X - Block.PositionX[Lane];
    const double ToMineY = Mine.Y - Block.PositionY[Lane];
    const double Distance = std::sqrt(ToMineX * ToMineX + ToMineY * ToMineY);
    // On equal distances the lower index wins. With mine 7 closest at distance 10, mine 3 arriving
    // at distance 10 changes the result and mine 9 does not.
    return Distance < Best || (Found && Distance == Best && Index < Block.ClosestMine[Lane]);
}

// Sense runs last for each block because it needs the positions that Gather loaded; it must leave
// the closest mine's data in the block for Step. Count may not exceed what FGroup holds; a last
// block that is only partly filled counts too, so 20 sweepers in 8 lanes give 3 blocks.
template <typename TSense>
int32_t TBatchedFrame::GatherGroup(
    const TFrameKernel& Kernel, std::span<TMinesweeper> Sweepers, size_t First, size_t Count, TSense&& Sense)
{
    const auto Lanes = static_cast<size_t>(Kernel.Lanes);
    const auto Blocks = static_cast<int32_t>((Count + Lanes - 1) / Lanes);
    for (int32_t b = 0; b < Blocks; ++b) {
        TLanes& Block = FGroup[static_cast<size_t>(b)];
        const size_t BlockFirst = First + static_cast<size_t>(b) * Lanes;
        Gather(Sweepers, BlockFirst, Kernel.Lanes, Block);
        Block.Weights = Pack(Sweepers, BlockFirst, Kernel.Lanes, Block);
        Sense(Block, BlockFirst);
    }
    return Blocks;
}

// Keeps the outcome of stepping the sweepers one after another, though a whole group is computed
// before any touch is reported. The coordinates and the count of the mines are taken once at the
// start, so Touched may move a mine but must not reallocate the field or change its size.
void TBatchedFrame::StepSweepers(
    const TFrameKernel& Kernel, std::span<TMinesweeper> Sweepers, const TMineField& Mines, const TTouched& Touched)
{
    const auto* MineData = Mines.Coordinates();
    const TTouchReach Reach(FSettings.dMineScale);
    FKernelSettings.Mines = MineData;
    FKernelSettings.MineCount = Mines.Count();
    FKernelSettings.LeastSquareOut = Reach.LeastSquareOut();
    const auto Lanes = static_cast<size_t>(Kernel.Lanes);
    const size_t GroupSize = Lanes * static_cast<size_t>(FGroupBlocks);
    size_t Touches = 0;
    for (size_t First = 0; First < Sweepers.size(); First += GroupSize) {
        const size_t Count = std::min(GroupSize, Sweepers.size() - First);
        const int32_t Blocks = GatherGroup(Kernel, Sweepers, First, Count, [&](TLanes& Block, size_t BlockFirst) {
            // Fetches the matching block of the next group while this one is being gathered.
            Prefetch(Sweepers, BlockFirst + GroupSize, Lanes);
            if (Mines.Search == TMineSearch::Grid)
                Kernel.FindClosestMinesInGrid(Mines.Grid(), MineData, Block);
            else
                Kernel.FindClosestMines(MineData, Mines.Count(), Block);
        });
        Kernel.Step(FKernelSettings, FGroup.data(), Blocks);

        // Marks the places in this group whose result was overtaken by an earlier sweeper's touch.
        bool Stale[MaxBlocks * MaxLanes] = {};
        for (size_t i = 0; i < Count; ++i) {
            const TLanes& Block = FGroup[i / Lanes];
            const auto Lane = static_cast<int32_t>(i % Lanes);
            TMinesweeper& Sweeper = Sweepers[First + i];
            int32_t Hit = -1;
            // The sweeper itself has not been changed yet, so Update starts from its old state and
            // sees the mines as they are now.
            if (Block.Fault[Lane] || Stale[i]) {
                Sweeper.Update(Mines);
                Hit = Sweeper.TouchedMine(Mines, Reach);
            } else {
                Commit(Block, Lane, Sweeper);
                Hit = Block.Touches[Lane] ? Block.ClosestMine[Lane] : -1;
            }
            if (Hit < 0)
                continue;
            // Comes before the loop below, which reads the mine's place again after the touch has
            // been handled.
            Touched(static_cast<int32_t>(First + i), Hit);
            ++Touches;
            // Only later sweepers are checked, as the earlier ones are already finished. A mark
            // once set stays, whatever further touches bring.
            for (size_t Later = i + 1; Later < Count; ++Later)
                Stale[Later] = Stale[Later]
                    || ChangesClosest(FGroup[Later / Lanes], static_cast<int32_t>(Later % Lanes), Hit, Mines.GetItem(Hit));
        }
    }
    // Each touch is checked against the later sweepers of its group, and those whose closest
    // mine it moved step again one by one: where touches are many, as among many mines or
    // crowds of sweepers, the next frame's groups are smaller.
    FGroupBlocks = MaxBlocks;
    // Halves the group until there is on average at most one touch in two groups. With 400
    // sweepers, 8 lanes and 5 touches, 8 blocks are too many, since 2 * 5 * 8 * 8 = 640, while 4
    // blocks give 320 and stay.
    while (FGroupBlocks > 1 && 2 * Touches * static_cast<size_t>(FGroupBlocks) * Lanes > Sweepers.size())
        FGroupBlocks /= 2;
}

// Sweeper i uses Fields[i], so there must be a field for every sweeper and at least one in all. As
// no field is shared, a touch makes no other result out of date, and groups keep their full size.
void TBatchedFrame::RunApart(
    const TFrameKernel& Kernel, std::span<TMinesweeper> Sweepers, std::span<const TMineField> Fields, const TTouched& Touched)
{
    const TTouchReach Reach(FSettings.dMineScale);
    // Step's own touches are of one field and are not taken: each sweeper is checked on its own.
    FKernelSettings.Mines = Fields.front().Coordinates();
    FKernelSettings.MineCount = Fields.front().Count();
    FKernelSettings.LeastSquareOut = Reach.LeastSquareOut();
    const auto Lanes = static_cast<size_t>(Kernel.Lanes);
    const size_t GroupSize = Lanes * MaxBlocks;
    for (size_t First = 0; First < Sweepers.size(); First += GroupSize) {
        const size_t Count = std::min(GroupSize, Sweepers.size() - First);
        const int32_t Blocks = GatherGroup(Kernel, Sweepers, First, Count, [&](TLanes& Block, size_t BlockFirst) {
            for (int32_t i = 0; i < Kernel.Lanes; ++i) {
                // Lanes past the last sweeper repeat it, as Gather has them.
                const size_t Sweeper = BlockFirst + static_cast<size_t>(std::min(i, Block.Count - 1));
                const TMineField& Field = Fields[Sweeper];
                const TClosestMine Closest = Field.FindClosest({Block.PositionX[i], Block.PositionY[i]});
                Block.Distance[i] = Closest.Distance;
                // Cleared first because blocks are reused: where no mine is found, the last
                // group's values would otherwise remain.
                Block.ToSweeperX[i] = 0;
                Block.ToSweeperY[i] = 0;
                if (Closest.Index >= 0) {
                    const TSVector2D& Mine = Field.GetItem(Closest.Index);
                    Block.ClosestMine[i] = Closest.Index;
                    Block.ToSweeperX[i] = Block.PositionX[i] - Mine.X;
                    Block.ToSweeperY[i] = Block.PositionY[i] - Mine.Y;
                }
            }
        });
        Kernel.Step(FKernelSettings, FGroup.data(), Blocks);
        for (size_t i = 0; i < Count; ++i) {
            const TLanes& Block = FGroup[i / Lanes];
            const auto Lane = static_cast<int32_t>(i % Lanes);
            TMinesweeper& Sweeper = Sweepers[First + i];
            const TMineField& Field = Fields[First + i];
            if (Block.Fault[Lane])
                Sweeper.Update(Field);
            else
                Commit(Block, Lane, Sweeper);
            // Checked after the new state is in place, and in the same way for both branches
            // above.
            if (const int32_t Hit = Sweeper.TouchedMine(Field, Reach); Hit >= 0)
                Touched(static_cast<int32_t>(First + i), Hit);
        }
    }
}
