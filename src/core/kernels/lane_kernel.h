#pragma once

// The frame kernel, written once for any lane type. Each kernel source instantiates it for its
// own target with MINEBOTS_FRAME_KERNEL. Everything here has internal linkage, so no function
// compiled for one CPU can stand in for another's at link time.
#include "core/kernels/kernel_lanes.h"
#include "core/math/lane_math.h"
#include "core/math/root_order.h"
#include "core/minefield/grid_search.h"

namespace {

template <typename TMath> using TVec = typename TMath::TVec;

template <typename TMath> TVec<TMath> Broadcast(double Value)
{
    return lane_math::Splat<TVec<TMath>>(Value);
}

template <typename TMath> TVec<TMath> Load(const double* Values)
{
    TVec<TMath> Vector;
    __builtin_memcpy(&Vector, Values, sizeof Vector);
    return Vector;
}

template <typename TMath> void Store(double* Values, TVec<TMath> Vector)
{
    __builtin_memcpy(Values, &Vector, sizeof Vector);
}

// Farther than the closest mine can be, and that squared: its square root is exactly 99999.
inline constexpr double FarthestRoot = 99999;
inline constexpr double FarthestSquare = FarthestRoot * FarthestRoot;

template <typename TMath> using TMask = decltype(TVec<TMath>{} < TVec<TMath>{});

// The lane's closest mine, Found (or none, -1), as Step takes it.
void TakeClosest(const double* Mines, int32_t Found, int i, TLanes& Lanes)
{
    if (Found < 0) {
        Lanes.ToSweeperX[i] = 0;
        Lanes.ToSweeperY[i] = 0;
        return;
    }
    const double* Mine = Mines + 2 * int64_t{Found};
    Lanes.ClosestMine[i] = Found;
    Lanes.ToSweeperX[i] = Lanes.PositionX[i] - Mine[1];
    Lanes.ToSweeperY[i] = Lanes.PositionY[i] - Mine[0];
}

template <typename TMath> void FindClosestMines(const double* Mines, int32_t Count, TLanes& Lanes)
{
    const auto Nearest = lane_math::ClosestBySquares(
        Mines, Count, Load<TMath>(Lanes.PositionX), Load<TMath>(Lanes.PositionY), Broadcast<TMath>(FarthestSquare));
    double Found[MaxLanes];
    Store<TMath>(Found, Nearest.Found);
    Store<TMath>(Lanes.Distance, TMath::Sqrt(Nearest.Least));
    for (int i = 0; i < TMath::Width; ++i)
        TakeClosest(Mines, static_cast<int32_t>(Found[i]), i, Lanes);
}

template <typename TMath> void FindClosestMinesInGrid(const TMineGrid& Grid, const double* Mines, TLanes& Lanes)
{
    for (int i = 0; i < Lanes.Count; ++i) {
        const TClosestMine Closest = grid_search::Closest<TVec<TMath>>(Grid, Lanes.PositionX[i], Lanes.PositionY[i]);
        Lanes.Distance[i] = Closest.Distance;
        TakeClosest(Mines, Closest.Index, i, Lanes);
    }
}

// The net inputs of one layer's neurons for the lanes of every block. Run<N> takes N inputs, or
// with N = 0 any count: the shipped networks' 4 sensed inputs and 6 hidden neurons then unroll.
template <typename TMath> struct TLayerSums {
    using V = TVec<TMath>;
    const TLanes* Blocks;
    int32_t Count;
    int32_t Offset;
    int32_t NeuronCount;
    const V* Inputs;
    int32_t InputStride;
    V* Outputs;
    int32_t OutputStride;
    V Bias;
    TMask<TMath>* Fault;

    template <int FixedInputs> void Run(int32_t AnyInputs) const
    {
        const int32_t InputCount = FixedInputs > 0 ? FixedInputs : AnyInputs;
        for (int32_t b = 0; b < Count; ++b) {
            const V* In = Inputs + b * InputStride;
            V* Out = Outputs + b * OutputStride;
            const double* Weight = Blocks[b].Weights + int64_t{Offset} * TMath::Width;
            for (int32_t n = 0; n < NeuronCount; ++n) {
                V Net = Broadcast<TMath>(0);
                for (int32_t k = 0; k < InputCount; ++k)
                    Net = Net + In[k] * Load<TMath>(Weight + int64_t{k} * TMath::Width);
                Net = Net + Load<TMath>(Weight + int64_t{InputCount} * TMath::Width) * Bias;
                Weight += int64_t{InputCount + 1} * TMath::Width;
                Fault[b] = Fault[b] | (Net != Net);
                Out[n] = Net;
            }
        }
    }
};

// One layer for the lanes of every block: Inputs and Outputs hold, block after block, one
// vector per neuron; a block's inputs lie InputStride vectors after the last's.
template <typename TMath>
void RunLayer(const TKernelSettings& Settings, const TLanes* Blocks, int32_t Count, int32_t Layer, int32_t& Offset,
    const TVec<TMath>* Inputs, int32_t InputStride, TVec<TMath>* Outputs, TMask<TMath>* Fault)
{
    using V = TVec<TMath>;
    const V Response = Broadcast<TMath>(Settings.Response);
    const V One = Broadcast<TMath>(1);
    const int32_t InputCount = Settings.LayerInputs[Layer];
    const int32_t NeuronCount = Settings.LayerNeurons[Layer];
    const int32_t OutputStride = 2 * Settings.WidestLayer;
    // All the net inputs first, then all the sigmoids: the neurons' long chains of dependent
    // operations then overlap, and each neuron's operations stay the same.
    const TLayerSums<TMath> Sums{
        Blocks, Count, Offset, NeuronCount, Inputs, InputStride, Outputs, OutputStride, Broadcast<TMath>(Settings.Bias), Fault};
    if (InputCount == 4)
        Sums.template Run<4>(InputCount);
    else if (InputCount == 6)
        Sums.template Run<6>(InputCount);
    else
        Sums.template Run<0>(InputCount);
    Offset += NeuronCount * (InputCount + 1);
    for (int32_t b = 0; b < Count; ++b) {
        V* Out = Outputs + b * OutputStride;
        for (int32_t n = 0; n < NeuronCount; ++n) {
            // Dividing by a response of exactly 1 changes no bit.
            const V Exponent = Settings.Response == 1 ? -Out[n] : -Out[n] / Response;
            Out[n] = One / (One + lane_math::Exp(Exponent));
        }
    }
}

// Turns, moves and wraps one block by its tracks.
template <typename TMath> void Move(const TKernelSettings& Settings, TLanes& Lanes, TVec<TMath> Left, TVec<TMath> Right)
{
    using V = TVec<TMath>;
    const V Zero = Broadcast<TMath>(0);
    const V MaxTurn = Broadcast<TMath>(Settings.MaxTurnRate);
    V Turn = Left - Right;
    Turn = Turn >= -MaxTurn ? Turn : -MaxTurn;
    Turn = Turn > MaxTurn ? MaxTurn : Turn;
    const V Rotation = Load<TMath>(Lanes.Rotation) + Turn;
    const V Speed = Left + Right;
    V Sin;
    V Cos;
    lane_math::SinCos(Rotation, Sin, Cos);
    const V LookAtX = -Sin;
    const V LookAtY = Cos;

    const V Width = Broadcast<TMath>(Settings.FieldWidth);
    const V Height = Broadcast<TMath>(Settings.FieldHeight);
    V X = Load<TMath>(Lanes.PositionX) + LookAtX * Speed;
    V Y = Load<TMath>(Lanes.PositionY) + LookAtY * Speed;
    X = X > Width ? Zero : X;
    X = X < Zero ? Width : X;
    Y = Y > Height ? Zero : Y;
    Y = Y < Zero ? Height : Y;

    Store<TMath>(Lanes.LeftTrack, Left);
    Store<TMath>(Lanes.RightTrack, Right);
    Store<TMath>(Lanes.Speed, Speed);
    Store<TMath>(Lanes.NewRotation, Rotation);
    Store<TMath>(Lanes.NewLookAtX, LookAtX);
    Store<TMath>(Lanes.NewLookAtY, LookAtY);
    Store<TMath>(Lanes.NewPositionX, X);
    Store<TMath>(Lanes.NewPositionY, Y);

    // The touch, as a sweeper tells it: the squared distance to its closest mine against the reach.
    V MineX = Zero;
    V MineY = Zero;
    for (int i = 0; i < TMath::Width; ++i)
        if (Lanes.ClosestMine[i] >= 0 && Lanes.ClosestMine[i] < Settings.MineCount) {
            MineX[i] = Settings.Mines[2 * int64_t{Lanes.ClosestMine[i]} + 1];
            MineY[i] = Settings.Mines[2 * int64_t{Lanes.ClosestMine[i]}];
        }
    const V OffsetX = X - MineX;
    const V OffsetY = Y - MineY;
    const auto Touches = OffsetX * OffsetX + OffsetY * OffsetY < Broadcast<TMath>(Settings.LeastSquareOut);
    for (int i = 0; i < TMath::Width; ++i)
        Lanes.Touches[i] = Touches[i] != 0;
}

template <typename TMath> void Step(const TKernelSettings& Settings, TLanes* Blocks, int32_t Count)
{
    using V = TVec<TMath>;
    const V Zero = Broadcast<TMath>(0);
    V Sensed[MaxBlocks][4];
    TMask<TMath> Fault[MaxBlocks];
    for (int32_t b = 0; b < Count; ++b) {
        const TLanes& Lanes = Blocks[b];
        // The closest mine's distance is the length of the vector from it; a lane without one has (0, 0).
        const V Distance = Load<TMath>(Lanes.Distance);
        const V Length = Distance < Broadcast<TMath>(FarthestRoot) ? Distance : Zero;
        Fault[b] = Length == Zero;
        Sensed[b][0] = Load<TMath>(Lanes.ToSweeperX) / Length;
        Sensed[b][1] = Load<TMath>(Lanes.ToSweeperY) / Length;
        Sensed[b][2] = Load<TMath>(Lanes.LookAtX);
        Sensed[b][3] = Load<TMath>(Lanes.LookAtY);
    }

    // The layers take turns in the two halves of each block's scratch room.
    auto* Room = reinterpret_cast<V*>(Settings.Scratch);
    const V* Inputs = Sensed[0];
    int32_t InputStride = 4;
    V* Outputs = Room;
    int32_t Offset = 0;
    for (int32_t i = 0; i < Settings.LayerCount; ++i) {
        Outputs = Room + (i % 2) * Settings.WidestLayer;
        RunLayer<TMath>(Settings, Blocks, Count, i, Offset, Inputs, InputStride, Outputs, Fault);
        Inputs = Outputs;
        InputStride = 2 * Settings.WidestLayer;
    }
    for (int32_t b = 0; b < Count; ++b) {
        const V* Tracks = Outputs + b * 2 * Settings.WidestLayer;
        Move<TMath>(Settings, Blocks[b], Tracks[0], Tracks[1]);
        for (int i = 0; i < TMath::Width; ++i)
            Blocks[b].Fault[i] = Fault[b][i] != 0 || Settings.Response == 0 || Blocks[b].ClosestMine[i] < 0
                || Blocks[b].ClosestMine[i] >= Settings.MineCount;
    }
}

template <typename TMath> void Math(const double* X, int32_t Count, double* Exp, double* Sin, double* Cos)
{
    using V = TVec<TMath>;
    for (int32_t i = 0; i + TMath::Width <= Count; i += TMath::Width) {
        V SinX;
        V CosX;
        lane_math::SinCos(Load<TMath>(X + i), SinX, CosX);
        Store<TMath>(Exp + i, lane_math::Exp(Load<TMath>(X + i)));
        Store<TMath>(Sin + i, SinX);
        Store<TMath>(Cos + i, CosX);
    }
}

}

// Defines the kernel Object, named Name, over WIDTH lanes of the vector type Vector.
#define MINEBOTS_FRAME_KERNEL(Object, Name, Vector, WIDTH, SquareRoot)                                                           \
    namespace {                                                                                                                  \
    struct TMath {                                                                                                               \
        using TVec = Vector;                                                                                                     \
        static constexpr int Width = WIDTH;                                                                                      \
        static TVec Sqrt(TVec X) { return SquareRoot(X); }                                                                       \
    };                                                                                                                           \
    }                                                                                                                            \
    extern const TFrameKernel Object{Name, TMath::Width, &FindClosestMines<TMath>, &FindClosestMinesInGrid<TMath>, &Step<TMath>,      \
        &Math<TMath>};
