#include "io/checkpoint/checkpoint_snapshot.h"

TCheckpointSnapshot SnapshotOf(const TWorld& World, THistory History)
{
    const TController& Controller = World.Controller;
    TCheckpointSnapshot Snapshot{World.Seed, World.Settings, World.Random.Engine, Controller.Ticks, Controller.Generations, {},
        {}, Controller.GA.BestFitness, Controller.GA.TotalFitness, {}, Controller.LastBest, Controller.Evaluated, {}, {},
        Controller.FieldSeed.has_value(), Controller.MineMoves};
    if (History == THistory::Whole) {
        Snapshot.BestHistory.assign(Controller.BestHistory.Values().begin(), Controller.BestHistory.Values().end());
        Snapshot.AverageHistory.assign(Controller.AverageHistory.Values().begin(), Controller.AverageHistory.Values().end());
    }
    for (int32_t i = 0; i < Controller.GA.Population.Count(); ++i) {
        const TGenome& Genome = Controller.GA.Population.GetGenome(i);
        Snapshot.Genomes.push_back({Genome.Fitness, {Genome.Weights.Values().begin(), Genome.Weights.Values().end()}});
    }
    for (const TMinesweeper& Sweeper : Controller.Sweepers)
        Snapshot.Sweepers.push_back({Sweeper.Position, Sweeper.Rotation, Sweeper.LookAt, Sweeper.LeftTrack, Sweeper.RightTrack,
            Sweeper.Speed, Sweeper.Fitness, Sweeper.ClosestMine});
    for (int32_t i = 0; i < Controller.Mines.Count(); ++i)
        Snapshot.Mines.push_back(Controller.Mines.GetItem(i));
    return Snapshot;
}
