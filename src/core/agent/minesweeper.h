#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/foundation/params.h"
#include "core/foundation/random.h"
#include "core/foundation/vector.h"
#include "core/geometry/matrix2d.h"
#include "core/geometry/vector2d.h"
#include "core/minefield/mine_field.h"
#include "core/neural/neural_net.h"

inline constexpr const char* InvalidOutputCountMessage = "Invalid output count returned from brain.update";

// How near a sweeper touches a mine of a size: closer than Size + 5, told from the squared distance.
class TTouchReach {
public:
    explicit TTouchReach(double Size);
    bool Reaches(double SquaredDistance) const { return SquaredDistance < FLeastSquareOut; }
    double LeastSquareOut() const { return FLeastSquareOut; }

private:
    double FLeastSquareOut; // the least square whose root is Size + 5 or more
};

// One vehicle: it senses the closest mine and its own heading, lets its
// network drive its two tracks, and wraps around the edges of the field.
class TMinesweeper {
public:
    // Settings must outlive the sweeper; its network and place are drawn from Random.
    TMinesweeper(const TParams& Settings, TRandom& Random);

    // A new random place and heading, and no fitness; nothing else changes.
    void Reset(TRandom& Random);
    // One frame; allocates nothing.
    void Update(const TMineField& Mines);
    // One frame with these track values in place of the network's outputs.
    void Steer(const TMineField& Mines, double Left, double Right);
    // The index of the mine touched at the current position, or -1.
    int32_t TouchedMine(const TMineField& Mines, const TTouchReach& Reach) const;
    void AddFitness() { Fitness = Fitness + 1; }
    int32_t WeightCount() const { return Brain.WeightCount(); }
    void LoadWeights(const TVector& Weights) { Brain.LoadWeights(Weights); }
    // Scales, turns and moves an outline from vehicle to field coordinates.
    void ShapeToWorld(std::span<TShapePoint> Points) const;

    TNeuralNet Brain;
    TSVector2D Position;
    TSVector2D LookAt; // the heading of the last Update; (0, 0) before the first
    double Rotation = 0;
    double Speed = 0;
    double LeftTrack = 0.16;
    double RightTrack = 0.16;
    double Fitness = 0;
    double Scale;
    int32_t ClosestMine = 0;

    // The four inputs that the network would be given now: the unit vector from the closest
    // mine to the vehicle, then the heading. Changes nothing.
    TVector SensedInputs(const TMineField& Mines) const;
    // The same without allocating.
    std::array<double, 4> Observation(const TMineField& Mines) const;

private:
    struct TSensedMine {
        int32_t Index = -1;  // none when there is no mine
        TSVector2D FromMine; // from the closest mine to the vehicle; (0, 0) when there is none
        double Length = 0;   // of FromMine: the closest mine's distance
    };
    TSensedMine FindClosestMine(const TMineField& Mines) const;
    std::array<double, 4> Sense(const TSensedMine& Closest) const;
    void Sense(const TSensedMine& Closest, TVector& Inputs) const;
    // Turns by the tracks' difference, within the turn limit, moves by their sum and wraps.
    void Drive();

    const TParams& FSettings;
    TVector FInputs;
    TVector FOutputs;
};
