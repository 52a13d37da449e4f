/*
 * Moves one sweeper a frame at a time. The closest mine is sought from the position and sensed
 * with the heading as four inputs, and the network's two outputs become the track values that turn
 * and move the vehicle. Steer takes its track values from the caller but shares the same move.
 * Both remember the closest mine's index, which the touch test then measures from the new
 * position.
 */
#include "core/agent/minesweeper.h"

#include "core/foundation/faults.h"
#include "core/math/root_order.h"

// The network draws from Random before the place and heading do; another order would give other
// sweepers for the same seed.
TMinesweeper::TMinesweeper(const TParams& Settings, TRandom& Random)
    : Brain(Settings, Random), Scale(Settings.iSweeperScale), FSettings(Settings)
{
    // A frame that steps sweepers in batches uses these only now and then; even then it allocates nothing.
    FInputs.Reserve(4);
    FOutputs.Reserve(Brain.OutputCount);
    Reset(Random);
}

void TMinesweeper::Reset(TRandom& Random)
{
    Position.SetX(Random.RandomUnit() * FSettings.WindowWidth);
    Position.SetY(Random.RandomUnit() * FSettings.WindowHeight);
    Fitness = 0;
    // LookAt is left alone, so inputs sensed before the next move still carry the old heading.
    Rotation = Random.RandomUnit() * FSettings.DoubleBaseAngle;
}

TMinesweeper::TSensedMine TMinesweeper::FindClosestMine(const TMineField& Mines) const
{
    const TClosestMine Closest = Mines.FindClosest(Position);
    TSensedMine Sensed{Closest.Index, {}};
    if (Closest.Index >= 0) {
        Sensed.FromMine.Assign(Position);
        Sensed.FromMine.Subtract(Mines.GetItem(Closest.Index));
        Sensed.Length = Closest.Distance;
    }
    return Sensed;
}

// An empty field or a vehicle exactly on its mine has length 0 and X 0, which raises the invalid
// operation error. An offset of (3, 4) has length 5 and gives 0.6 and 0.8.
std::array<double, 4> TMinesweeper::Sense(const TSensedMine& Closest) const
{
    // Normalised by the distance the search took, which is the vector's length bit for bit.
    if (Closest.Length == 0)
        RaiseDivisionError(Closest.FromMine.X);
    return {Closest.FromMine.X / Closest.Length, Closest.FromMine.Y / Closest.Length, LookAt.X, LookAt.Y};
}

void TMinesweeper::Sense(const TSensedMine& Closest, TVector& Inputs) const
{
    Inputs.Clear();
    for (const double Input : Sense(Closest))
        Inputs.Add(Input);
}

std::array<double, 4> TMinesweeper::Observation(const TMineField& Mines) const
{
    return Sense(FindClosestMine(Mines));
}

TVector TMinesweeper::SensedInputs(const TMineField& Mines) const
{
    TVector Inputs;
    Sense(FindClosestMine(Mines), Inputs);
    return Inputs;
}

void TMinesweeper::Update(const TMineField& Mines)
{
    const TSensedMine Closest = FindClosestMine(Mines);
    if (Closest.Index >= 0)
        ClosestMine = Closest.Index;
    Sense(Closest, FInputs);
    Brain.Update(FInputs, FOutputs);
    if (FOutputs.Count() < FSettings.iNumOutputs)
        throw minebots::Error(InvalidOutputCountMessage, minebots::Fault::InvalidOutputCount);
    LeftTrack = FOutputs.GetValue(0);
    RightTrack = FOutputs.GetValue(1);
    Drive();
}

void TMinesweeper::Steer(const TMineField& Mines, double Left, double Right)
{
    // The touch after the move is told from the closest mine before it, as in Update.
    const TClosestMine Closest = Mines.FindClosest(Position);
    // Without a mine the earlier index stays and the vehicle still moves, where Update would raise
    // an error.
    if (Closest.Index >= 0)
        ClosestMine = Closest.Index;
    LeftTrack = Left;
    RightTrack = Right;
    Drive();
}

void TMinesweeper::Drive()
{
    // Tracks of 0.9 and 0.2 differ by 0.7; under a limit of 0.3 the vehicle turns by 0.3, yet its
    // speed is the full 1.1.
    double Turn = LeftTrack - RightTrack;
    ClampValue(Turn, -FSettings.dMaxTurnRate, FSettings.dMaxTurnRate);
    Rotation = Rotation + Turn;
    Speed = LeftTrack + RightTrack;
    double Sin;
    double Cos;
    lane_math::SinCos(Rotation, Sin, Cos);
    LookAt = TSVector2D(-Sin, Cos);

    TSVector2D Step = LookAt;
    Step.Scale(Speed);
    Position.Add(Step);

    const double Width = FSettings.WindowWidth;
    const double Height = FSettings.WindowHeight;
    // Crossing an edge puts the vehicle on the opposite edge and drops the excess: at 403 of 400,
    // X becomes 0. Exactly 0 or 400 stays as it is.
    if (Position.X > Width)
        Position.SetX(0);
    if (Position.X < 0)
        Position.SetX(Width);
    if (Position.Y > Height)
        Position.SetY(0);
    if (Position.Y < 0)
        Position.SetY(Height);
}

// With Size 2 the reach is 7, and a mine exactly 7 away is not touched.
TTouchReach::TTouchReach(double Size) : FLeastSquareOut(lane_math::LeastSquareReaching(Size + 5))
{
}

// Mines must still hold the index ClosestMine. Another mine that the move brought nearer is not
// considered.
int32_t TMinesweeper::TouchedMine(const TMineField& Mines, const TTouchReach& Reach) const
{
    TSVector2D Offset = Position;
    Offset.Subtract(Mines.GetItem(ClosestMine));
    return Reach.Reaches(Offset.SquaredLength()) ? ClosestMine : -1;
}

void TMinesweeper::ShapeToWorld(std::span<TShapePoint> Points) const
{
    T2DMatrix Matrix;
    Matrix.Scale(Scale, Scale);
    Matrix.Rotate(Rotation);
    Matrix.Translate(Position.X, Position.Y);
    Matrix.TransformPoints(Points);
}
