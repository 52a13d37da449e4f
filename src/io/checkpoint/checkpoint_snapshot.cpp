/*
 * Copies what a checkpoint needs out of a running world. StateOf collects the controller's
 * progress, genomes, sweepers and mines through its getters, and SnapshotOf adds the seed,
 * settings and random engine.
 */
#include "io/checkpoint/checkpoint_snapshot.h"

#include <span>

TControllerState StateOf(const TController& Controller, THistory History)
{
    TControllerState State;
    State.Ticks = Controller.GetTicks();
    State.Generations = Controller.GetGenerations();
    // Otherwise both histories stay empty while the generation count is still set; such a state
    // does not make a checkpoint that loads.
    if (History == THistory::Whole) {
        const std::span<const double> Best = Controller.GetBestHistory().Values();
        const std::span<const double> Average = Controller.GetAverageHistory().Values();
        State.BestHistory.assign(Best.begin(), Best.end());
        State.AverageHistory.assign(Average.begin(), Average.end());
    }
    State.LastBestFitness = Controller.GetGA().BestFitness;
    State.LastTotalFitness = Controller.GetGA().TotalFitness;
    for (int32_t i = 0; i < Controller.GetGA().Population.Count(); ++i) {
        const TGenome& Genome = Controller.GetGA().Population.GetGenome(i);
        // Weights are copied into the state's own list, in population order.
        State.Genomes.push_back({Genome.Fitness, {Genome.Weights.Values().begin(), Genome.Weights.Values().end()}});
    }
    State.Best = Controller.GetLastBest();
    State.Evaluated = Controller.GetEvaluated();
    State.FieldSeed = Controller.GetFieldSeed();
    State.MineMoves = Controller.GetMineMoves();
    // The values are matched by position, so their order must follow the fields of TSweeperState;
    // swapping two doubles would still compile.
    for (const TMinesweeper& Sweeper : Controller.GetSweepers())
        State.Sweepers.push_back({Sweeper.Position, Sweeper.Rotation, Sweeper.LookAt, Sweeper.LeftTrack, Sweeper.RightTrack,
            Sweeper.Speed, Sweeper.Fitness, Sweeper.ClosestMine});
    for (int32_t i = 0; i < Controller.GetMines().Count(); ++i)
        State.Mines.push_back(Controller.GetMines().GetItem(i));
    return State;
}

TCheckpointSnapshot SnapshotOf(const minebots::detail::World& World, THistory History)
{
    return {World.Seed, World.Settings, World.Random.Engine, StateOf(World.Controller, History)};
}
