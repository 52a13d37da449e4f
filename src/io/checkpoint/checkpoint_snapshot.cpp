#include "io/checkpoint/checkpoint_snapshot.h"

TCheckpointSnapshot SnapshotOf(const TWorld& World, THistory History)
{
    const TController& Controller = World.Controller;
    TCheckpointSnapshot Snapshot{World.Seed, World.Settings, World.Random.Engine, {}};
    TControllerState& State = Snapshot.State;
    State.Ticks = Controller.Ticks;
    State.Generations = Controller.Generations;
    if (History == THistory::Whole) {
        State.BestHistory.assign(Controller.BestHistory.Values().begin(), Controller.BestHistory.Values().end());
        State.AverageHistory.assign(Controller.AverageHistory.Values().begin(), Controller.AverageHistory.Values().end());
    }
    State.LastBestFitness = Controller.GA.BestFitness;
    State.LastTotalFitness = Controller.GA.TotalFitness;
    for (int32_t i = 0; i < Controller.GA.Population.Count(); ++i) {
        const TGenome& Genome = Controller.GA.Population.GetGenome(i);
        State.Genomes.push_back({Genome.Fitness, {Genome.Weights.Values().begin(), Genome.Weights.Values().end()}});
    }
    State.Best = Controller.LastBest;
    State.Evaluated = Controller.Evaluated;
    State.FieldSeed = Controller.FieldSeed;
    State.MineMoves = Controller.MineMoves;
    for (const TMinesweeper& Sweeper : Controller.Sweepers)
        State.Sweepers.push_back({Sweeper.Position, Sweeper.Rotation, Sweeper.LookAt, Sweeper.LeftTrack, Sweeper.RightTrack,
            Sweeper.Speed, Sweeper.Fitness, Sweeper.ClosestMine});
    for (int32_t i = 0; i < Controller.Mines.Count(); ++i)
        State.Mines.push_back(Controller.Mines.GetItem(i));
    return Snapshot;
}
