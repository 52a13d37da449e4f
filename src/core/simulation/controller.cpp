/*
 * Steps a world of sweepers and mines through generations. Update runs a frame until Ticks reaches
 * iNumTicks; the next call takes the sweepers' fitness into the genomes, breeds, records the
 * histories, loads the new weights and starts the next field. Sweeper i and genome i belong
 * together throughout. Places come from the world's shared generator, where the order of draws
 * decides the run, or from streams derived from FieldSeed once that is set.
 */
#include "core/simulation/controller.h"

#include <string>

#include "core/foundation/faults.h"
#include "core/simulation/world_size.h"

namespace {

std::vector<TMinesweeper> CreateSweepers(const TParams& Settings, TRandom& Random)
{
    CheckWorldFitsInMemory(Settings);
    const int32_t Count = Settings.iNumSweepers;
    // Checked before the cast below, which would turn -1 into a huge size. It also guarantees the
    // constructor a first sweeper to read the weight count and network shape from.
    if (Count < 1)
        throw minebots::SettingsError(
            "iNumSweepers is " + std::to_string(Count) + ": at least one sweeper is needed",
            "iNumSweepers", std::to_string(Count));
    std::vector<TMinesweeper> Sweepers;
    Sweepers.reserve(static_cast<size_t>(Count));
    for (int32_t i = 0; i < Count; ++i)
        Sweepers.emplace_back(Settings, Random);
    return Sweepers;
}

int32_t CountWeights(const TMinesweeper& Sweeper, const TParams& Settings)
{
    const int32_t Count = Sweeper.WeightCount();
    if (Count < 1)
        throw minebots::SettingsError(
            "The network has no weights: iNumOutputs is " + std::to_string(Settings.iNumOutputs),
            "iNumOutputs", std::to_string(Settings.iNumOutputs));
    return Count;
}

}

// Members initialise in the order the class declares them, whatever the order here: Sweepers come
// before WeightsPerSweeper, which reads the first of them, and that comes before GA, which is
// built with the count.
TController::TController(const TParams& WorldSettings, TRandom& Random, const TFrameOptions& Options)
    : Settings(WorldSettings),
      SweeperCount(Settings.iNumSweepers),
      MineCount(Settings.iNumMines),
      Sweepers(CreateSweepers(Settings, Random)),
      WeightsPerSweeper(CountWeights(Sweepers.front(), Settings)),
      GA(SweeperCount, Settings.dMutationRate, Settings.dCrossoverRate, WeightsPerSweeper, Settings.dMaxPerturbation,
          Settings.iNumElite, Settings.iNumCopiesElite, Random),
      Mines(Settings.WindowWidth, Settings.WindowHeight, Settings.iNumMines),
      FieldWidth(Settings.WindowWidth),
      FieldHeight(Settings.WindowHeight),
      Kernel(Options.Kernel),
      FRandom(Random),
      FBatch(Settings, Sweepers.front().Brain),
      FReach(Settings.dMineScale)
{
    for (int32_t i = 0; i < SweeperCount; ++i)
        Sweepers[static_cast<size_t>(i)].LoadWeights(GA.Population.GetGenome(i).Weights);
    for (int32_t i = 0; i < MineCount; ++i)
        Mines.Add(RandomMinePlace(FRandom));
    // An explicit choice wins; otherwise the grid is used from GridFromMines mines upwards.
    Mines.Search = Options.MineSearch.value_or(MineCount >= GridFromMines ? TMineSearch::Grid : TMineSearch::Scan);
}

TSVector2D TController::RandomMinePlace(TRandom& Random) const
{
    // X is drawn before Y, and swapping them would change a seeded run. On a field 400 wide a draw
    // of 0.25 gives X = 100.
    const double X = Random.RandomUnit() * FieldWidth;
    const double Y = Random.RandomUnit() * FieldHeight;
    return {X, Y};
}

void TController::UseSameFields(uint64_t Seed)
{
    FieldSeed = Seed;
    // Replaces the running generation's places at once, since the constructor drew them from the
    // world's generator.
    DrawField();
}

void TController::DrawField()
{
    // Mines draw first and sweepers continue on the same stream, so the mine count also affects
    // where the sweepers start.
    TRandom Field = TRandom::Derived({static_cast<uint64_t>(TStreamKind::Field), *FieldSeed, static_cast<uint64_t>(Generations)});
    for (int32_t i = 0; i < MineCount; ++i)
        Mines.Place(i, RandomMinePlace(Field));
    for (TMinesweeper& Sweeper : Sweepers)
        Sweeper.Reset(Field);
    MineMoves = 0;
}

void TController::StartField()
{
    if (FieldSeed) {
        DrawField();
        return;
    }
    // Without a field seed the mines stay where the last generation left them; only the sweepers
    // are reset.
    for (TMinesweeper& Sweeper : Sweepers)
        Sweeper.Reset(FRandom);
}

bool TController::AtGenerationEnd() const
{
    // With iNumTicks 3, Updates at Ticks 0, 1 and 2 run frames, and the fourth ends the generation
    // without moving a sweeper.
    return Ticks >= Settings.iNumTicks;
}

void TController::Update()
{
    Evaluated = false;
    if (AtGenerationEnd())
        EndGeneration();
    else
        RunFrame();
}

void TController::RunFrame()
{
    if (const TKernelChoice Stepping = SteppingKernel()) {
        FBatch.StepSweepers(*Stepping, Sweepers, Mines, [this](int32_t Sweeper, int32_t Mine) { Touched(Sweeper, Mine); });
    } else {
        // A mine moved by sweeper i already lies in its new place when sweeper i + 1 senses, so
        // this order is part of the result.
        for (int32_t i = 0; i < SweeperCount; ++i) {
            TMinesweeper& Sweeper = Sweepers[static_cast<size_t>(i)];
            Sweeper.Update(Mines);
            const int32_t Hit = Sweeper.TouchedMine(Mines, FReach);
            if (Hit >= 0)
                Touched(i, Hit);
        }
    }
    Ticks = Ticks + 1;
}

bool TController::SteerSweeper(int32_t Sweeper, double Left, double Right)
{
    // Ticks does not advance here; the caller ends the frame with EndSteeredFrame once the
    // sweepers have moved.
    Evaluated = false;
    TMinesweeper& Steered = Sweepers[static_cast<size_t>(Sweeper)];
    Steered.Steer(Mines, Left, Right);
    const int32_t Hit = Steered.TouchedMine(Mines, FReach);
    if (Hit >= 0)
        Touched(Sweeper, Hit);
    return Hit >= 0;
}

void TController::EndSteeredFrame()
{
    Ticks = Ticks + 1;
}

void TController::Touched(int32_t Sweeper, int32_t Mine)
{
    TMinesweeper& Toucher = Sweepers[static_cast<size_t>(Sweeper)];
    Toucher.AddFitness();
    if (FieldSeed) {
        // Each move has its own stream, keyed by the count of moves so far, so it leaves the
        // world's generator untouched.
        TRandom Move = TRandom::Derived({static_cast<uint64_t>(TStreamKind::MineMove), *FieldSeed,
            static_cast<uint64_t>(Generations), static_cast<uint64_t>(MineMoves)});
        MineMoves = MineMoves + 1;
        Mines.Place(Mine, RandomMinePlace(Move));
    } else {
        Mines.Place(Mine, RandomMinePlace(FRandom));
    }
    // Keeps the genome's fitness current during the generation, not just at its end.
    GA.Population.GetGenome(Sweeper).Fitness = Toucher.Fitness;
}

void TController::EndGeneration()
{
    if (!Breeding) {
        EndGenerationWithoutBreeding();
        return;
    }
    // TakeFitness comes first because it also copies the best genome's weights, which breeding
    // replaces. StartField comes last because a same field is derived from Generations, which
    // RecordGeneration advances.
    TakeFitness();
    GA.NextGeneration();
    RecordGeneration();
    for (int32_t i = 0; i < SweeperCount; ++i)
        Sweepers[static_cast<size_t>(i)].LoadWeights(GA.Population.GetGenome(i).Weights);
    StartField();
}

void TController::SetWeights(std::span<const double> Weights)
{
    const auto Length = static_cast<size_t>(WeightsPerSweeper);
    for (int32_t i = 0; i < SweeperCount; ++i) {
        TVector& Genome = GA.Population.GetGenome(i).Weights;
        Genome.Clear();
        // Weights is flat, so with Length 10 sweeper 2 takes entries 20 to 29. The span must hold
        // SweeperCount times Length values, as subspan does not check.
        for (double Weight : Weights.subspan(static_cast<size_t>(i) * Length, Length))
            Genome.Add(Weight);
        Sweepers[static_cast<size_t>(i)].LoadWeights(Genome);
    }
}

void TController::EndGenerationWithoutBreeding()
{
    TakeFitness();
    // NextGeneration does not run on this path, so the statistics that RecordGeneration reads are
    // computed here from the fitness just taken.
    GA.ResetStatistics();
    GA.ComputeStatistics();
    RecordGeneration();
    StartField();
}

void TController::EndEvaluation()
{
    EndGenerationWithoutBreeding();
    Evaluated = true;
}

void TController::TakeFitness()
{
    // Every genome breeds with what its sweeper earned, elite copies included.
    for (int32_t i = 0; i < SweeperCount; ++i)
        GA.Population.GetGenome(i).Fitness = Sweepers[static_cast<size_t>(i)].Fitness;
    if (SweeperCount == 0)
        return;
    int32_t Best = 0;
    // The strict comparison keeps the first among equals: fitness 3, 5, 5 gives Best = 1.
    for (int32_t i = 1; i < SweeperCount; ++i)
        if (Sweepers[static_cast<size_t>(i)].Fitness > Sweepers[static_cast<size_t>(Best)].Fitness)
            Best = i;
    const TGenome& Genome = GA.Population.GetGenome(Best);
    // Kept in place: its weights reuse their storage generation after generation.
    TGenerationBest& Kept = LastBest ? *LastBest : LastBest.emplace();
    Kept.Sweeper = Best;
    Kept.Fitness = Genome.Fitness;
    Kept.Weights.Assign(Genome.Weights);
}

void TController::RecordGeneration()
{
    AverageHistory.Add(GA.MeanFitness());
    BestHistory.Add(GA.BestFitness);
    Generations = Generations + 1;
    Ticks = 0;
}

// Neither records statistics nor starts a field, because EndEvaluation has done both. The genomes
// still hold the fitness taken there.
void TController::Breed()
{
    Evaluated = false;
    GA.NextGeneration();
    for (int32_t i = 0; i < SweeperCount; ++i)
        Sweepers[static_cast<size_t>(i)].LoadWeights(GA.Population.GetGenome(i).Weights);
}

void TController::RunAlone(uint64_t Seed)
{
    // Copies carry the mines' present places, and one stream per sweeper keeps its mine moves
    // independent of what the others touch.
    std::vector<TMineField> Fields(static_cast<size_t>(SweeperCount), Mines);
    std::vector<TRandom> Moves;
    Moves.reserve(Fields.size());
    for (int32_t i = 0; i < SweeperCount; ++i)
        Moves.push_back(TRandom::Derived({static_cast<uint64_t>(TStreamKind::Alone), Seed, static_cast<uint64_t>(Generations),
            static_cast<uint64_t>(i)}));
    const auto Touch = [&](int32_t Sweeper, int32_t Mine) {
        const auto k = static_cast<size_t>(Sweeper);
        // Only the sweeper's fitness grows here; its genome receives it from TakeFitness at the
        // generation's end.
        Sweepers[k].AddFitness();
        Fields[k].Place(Mine, RandomMinePlace(Moves[k]));
    };
    const TKernelChoice Stepping = SteppingKernel();
    // Ticks itself is the loop counter, so it finishes at iNumTicks and the next Update ends the
    // generation.
    for (; Ticks < Settings.iNumTicks; ++Ticks) {
        if (Stepping) {
            FBatch.RunApart(*Stepping, Sweepers, Fields, Touch);
            continue;
        }
        for (int32_t i = 0; i < SweeperCount; ++i) {
            TMinesweeper& Sweeper = Sweepers[static_cast<size_t>(i)];
            Sweeper.Update(Fields[static_cast<size_t>(i)]);
            if (const int32_t Hit = Sweeper.TouchedMine(Fields[static_cast<size_t>(i)], FReach); Hit >= 0)
                Touch(i, Hit);
        }
    }
}

// State must hold a genome and a sweeper for each sweeper here and a place for each mine, since
// the indexing is unchecked. Breeding and the generator's position are not part of State and stay
// as they are.
void TController::Restore(const TControllerState& State)
{
    Ticks = State.Ticks;
    Generations = State.Generations;
    BestHistory = TVector(State.BestHistory);
    AverageHistory = TVector(State.AverageHistory);
    GA.BestFitness = State.LastBestFitness;
    GA.TotalFitness = State.LastTotalFitness;
    for (size_t i = 0; i < Sweepers.size(); ++i) {
        TGenome& Genome = GA.Population.GetGenome(static_cast<int32_t>(i));
        Genome.Fitness = State.Genomes[i].Fitness;
        Genome.Weights = TVector(State.Genomes[i].Weights);
        const TSweeperState& Saved = State.Sweepers[i];
        TMinesweeper& Sweeper = Sweepers[i];
        Sweeper.Position = Saved.Position;
        Sweeper.Rotation = Saved.Rotation;
        Sweeper.LookAt = Saved.LookAt;
        Sweeper.LeftTrack = Saved.LeftTrack;
        Sweeper.RightTrack = Saved.RightTrack;
        Sweeper.Speed = Saved.Speed;
        Sweeper.Fitness = Saved.Fitness;
        Sweeper.ClosestMine = Saved.ClosestMine;
        Sweeper.LoadWeights(Genome.Weights);
    }
    for (int32_t i = 0; i < MineCount; ++i)
        Mines.Place(i, State.Mines[static_cast<size_t>(i)]);
    LastBest = State.Best;
    Evaluated = State.Evaluated;
    FieldSeed = State.FieldSeed;
    MineMoves = State.MineMoves;
}
