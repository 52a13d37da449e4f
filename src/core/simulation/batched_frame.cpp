#include "core/simulation/batched_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace {

constexpr size_t ScratchAlignment = 64;
// Blocks of sweepers fetched ahead of the one that is stepped.
constexpr size_t PrefetchAhead = 8;

}

TBatchedFrame::TBatchedFrame(const TParams& Settings, const TNeuralNet& Shape)
    : FSettings(Settings),
      FSteps(Shape.InputCount == 4 && Shape.Layers.back().NeuronCount >= 2),
      FWeightCount(Shape.WeightCount()),
      FKernelSettings{},
      FLanes{}
{
    int32_t Widest = 0;
    for (const TNeuronLayer& Layer : Shape.Layers) {
        FLayerNeurons.push_back(Layer.NeuronCount);
        FLayerInputs.push_back(Layer.InputsPerNeuron);
        Widest = std::max(Widest, Layer.NeuronCount);
    }
    FScratch.resize(2 * static_cast<size_t>(Widest) * MaxLanes + ScratchAlignment / sizeof(double));
    void* Room = FScratch.data();
    size_t Space = FScratch.size() * sizeof(double);
    FKernelSettings = {FLayerNeurons.data(), FLayerInputs.data(), static_cast<int32_t>(FLayerNeurons.size()), Widest,
        Settings.dBias, Settings.dActivationResponse, Settings.dMaxTurnRate, static_cast<double>(Settings.WindowWidth),
        static_cast<double>(Settings.WindowHeight),
        static_cast<double*>(std::align(ScratchAlignment, 2 * sizeof(double), Room, Space))};
}

void TBatchedFrame::Prefetch(std::span<TMinesweeper> Sweepers, size_t First, int32_t Lanes)
{
    // Thousands of sweepers outgrow the caches.
    for (size_t i = First; i < std::min(Sweepers.size(), First + static_cast<size_t>(Lanes)); ++i) {
        __builtin_prefetch(&Sweepers[i]);
        __builtin_prefetch(&Sweepers[i].Position);
        __builtin_prefetch(&Sweepers[i].ClosestMine);
    }
}

const double* TBatchedFrame::Pack(std::span<TMinesweeper> Sweepers, size_t First, int32_t Lanes)
{
    const size_t Block = static_cast<size_t>(FWeightCount) * static_cast<size_t>(Lanes);
    if (FPackedLanes != Lanes || FPackedStamps.size() != Sweepers.size()) {
        FPackedLanes = Lanes;
        FPackedStamps.assign(Sweepers.size(), 0);
        FPacked.assign((Sweepers.size() + static_cast<size_t>(Lanes) - 1) / static_cast<size_t>(Lanes) * Block, 0);
    }
    double* Packed = FPacked.data() + First / static_cast<size_t>(Lanes) * Block;
    for (int32_t i = 0; i < FLanes.Count; ++i) {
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

void TBatchedFrame::Gather(std::span<TMinesweeper> Sweepers, size_t First, int32_t Lanes)
{
    FLanes.Count = static_cast<int32_t>(std::min(Sweepers.size() - First, static_cast<size_t>(Lanes)));
    for (int32_t i = 0; i < Lanes; ++i) {
        // Lanes past the last sweeper repeat it; their results are dropped.
        const TMinesweeper& Sweeper = Sweepers[First + static_cast<size_t>(std::min(i, FLanes.Count - 1))];
        FLanes.PositionX[i] = Sweeper.Position.X;
        FLanes.PositionY[i] = Sweeper.Position.Y;
        FLanes.LookAtX[i] = Sweeper.LookAt.X;
        FLanes.LookAtY[i] = Sweeper.LookAt.Y;
        FLanes.Rotation[i] = Sweeper.Rotation;
        FLanes.ClosestMine[i] = Sweeper.ClosestMine;
    }
}

void TBatchedFrame::Commit(int32_t Lane, TMinesweeper& Sweeper) const
{
    Sweeper.ClosestMine = FLanes.ClosestMine[Lane];
    Sweeper.LeftTrack = FLanes.LeftTrack[Lane];
    Sweeper.RightTrack = FLanes.RightTrack[Lane];
    Sweeper.Rotation = FLanes.NewRotation[Lane];
    Sweeper.Speed = FLanes.Speed[Lane];
    Sweeper.LookAt = TSVector2D(FLanes.NewLookAtX[Lane], FLanes.NewLookAtY[Lane]);
    Sweeper.Position = TSVector2D(FLanes.NewPositionX[Lane], FLanes.NewPositionY[Lane]);
}

bool TBatchedFrame::ChangesClosest(int32_t Lane, int32_t Index, const TSVector2D& Mine) const
{
    const double Best = FLanes.Distance[Lane];
    const bool Found = Best < 99999;
    if (Found && FLanes.ClosestMine[Lane] == Index)
        return true;
    const double ToMineX = Mine.X - FLanes.PositionX[Lane];
    const double ToMineY = Mine.Y - FLanes.PositionY[Lane];
    const double Distance = std::sqrt(ToMineX * ToMineX + ToMineY * ToMineY);
    return Distance < Best || (Found && Distance == Best && Index < FLanes.ClosestMine[Lane]);
}

void TBatchedFrame::Run(
    const TFrameKernel& Kernel, std::span<TMinesweeper> Sweepers, const TMineField& Mines, const TTouched& Touched)
{
    const auto* MineData = Mines.Coordinates();
    const TTouchReach Reach(FSettings.dMineScale);
    for (size_t First = 0; First < Sweepers.size(); First += static_cast<size_t>(Kernel.Lanes)) {
        Prefetch(Sweepers, First + PrefetchAhead * static_cast<size_t>(Kernel.Lanes), Kernel.Lanes);
        Gather(Sweepers, First, Kernel.Lanes);
        FLanes.Weights = Pack(Sweepers, First, Kernel.Lanes);
        if (Mines.Search == TMineSearch::Grid)
            Kernel.FindClosestMinesInGrid(Mines.Grid(), MineData, FLanes);
        else
            Kernel.FindClosestMines(MineData, Mines.Count(), FLanes);
        Kernel.Step(FKernelSettings, FLanes);

        bool Stale[MaxLanes] = {};
        for (int32_t Lane = 0; Lane < FLanes.Count; ++Lane) {
            TMinesweeper& Sweeper = Sweepers[First + static_cast<size_t>(Lane)];
            if (FLanes.Fault[Lane] || Stale[Lane])
                Sweeper.Update(Mines);
            else
                Commit(Lane, Sweeper);
            const int32_t Hit = Sweeper.TouchedMine(Mines, Reach);
            if (Hit < 0)
                continue;
            Touched(static_cast<int32_t>(First) + Lane, Hit);
            for (int32_t Later = Lane + 1; Later < FLanes.Count; ++Later)
                Stale[Later] = Stale[Later] || ChangesClosest(Later, Hit, Mines.GetItem(Hit));
        }
    }
}
