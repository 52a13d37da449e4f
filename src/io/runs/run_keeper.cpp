/*
 * Saves a running world's checkpoints and, at the end, exports its best network. AfterBreeding
 * saves at the chosen interval; Finish saves once more if the world has moved since, waits for the
 * writer, then writes the exports. The world is held by reference and must outlive the keeper.
 */
#include "io/runs/run_keeper.h"

#include "io/checkpoint/best_network.h"
#include "io/checkpoint/json_file.h"
#include "io/checkpoint/onnx_model.h"
#include "io/files/input_file.h"
#include "io/files/whole_file.h"

minebots::detail::RunKeeper::RunKeeper(const minebots::detail::World& World, TKeepOptions Options)
    : FWorld(World), FOptions(std::move(Options))
{
    if (!FOptions.CheckpointPath.empty())
        FWriter.emplace(FOptions.CheckpointPath);
}

void minebots::detail::RunKeeper::AfterBreeding(int32_t Generation)
{
    if (Generation % FOptions.CheckpointEvery == 0)
        SaveCheckpoint();
}

void minebots::detail::RunKeeper::Flush()
{
    if (FWriter)
        FWriter->Flush();
}

void minebots::detail::RunKeeper::Finish()
{
    // Also true when nothing has been saved yet. With a checkpoint every 10 generations, a run
    // ending at 25 last saved at 20 and saves again; one that saved at 30 and ends there does not.
    if (FCheckpointAt != Position())
        SaveCheckpoint();
    Flush();
    if (!FOptions.BestNetworkPath.empty() && FWorld.Controller.GetLastBest())
        WriteJsonFile(FOptions.BestNetworkPath, BestNetworkOf(FWorld), CheckpointFileLimit);
    if (!FOptions.OnnxPath.empty())
        WriteWholeFile(FOptions.OnnxPath, ChampionOnnx(FWorld));
    if (!FOptions.PagePath.empty())
        WriteWholeFile(FOptions.PagePath, ChampionPage(FWorld, FOptions.Page));
}

std::pair<int32_t, int32_t> minebots::detail::RunKeeper::Position() const
{
    return {FWorld.Controller.GetGenerations(), FWorld.Controller.GetTicks()};
}

void minebots::detail::RunKeeper::SaveCheckpoint()
{
    if (!FWriter)
        return;
    FWriter->Save(FWorld);
    FCheckpointAt = Position();
}
