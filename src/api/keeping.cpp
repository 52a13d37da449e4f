/*
 * Offers run keeping and checkpoint writing through the library's interface by unwrapping options
 * and worlds and passing each call to an inner object. Each wrapper owns its inner object, so it
 * can be moved, and a wrapper that has been moved from must not be called.
 */
#include "minebots/keeping.h"

#include "core/simulation/controller.h"
#include "io/checkpoint/checkpoint_writer.h"
#include "io/runs/run_keeper.h"

namespace minebots {

RunKeeper::RunKeeper(const World& Kept, const KeepOptions& Options)
{
    TKeepOptions Keep;
    Keep.CheckpointPath = Options.Checkpoint.string();
    Keep.CheckpointEvery = Options.CheckpointEvery;
    Keep.BestNetworkPath = Options.BestNetwork.string();
    Keep.OnnxPath = Options.Onnx.string();
    Keep.PagePath = Options.Page.string();
    Keep.Page = Options.PageTemplate;
    // The keeper is given the inner world, whose address stays the same when the World around it
    // is moved.
    FKeeper = std::make_unique<detail::RunKeeper>(*Kept.FWorld, std::move(Keep));
}

// Defaulted here, where the inner type is complete, as destroying a unique_ptr to it requires.
RunKeeper::~RunKeeper() = default;
RunKeeper::RunKeeper(RunKeeper&&) noexcept = default;
RunKeeper& RunKeeper::operator=(RunKeeper&&) noexcept = default;

void RunKeeper::AfterBreeding(int32_t Generation)
{
    FKeeper->AfterBreeding(Generation);
}

void RunKeeper::Finish()
{
    FKeeper->Finish();
}

CheckpointWriter::CheckpointWriter(const std::filesystem::path& Path)
    : FWriter(std::make_unique<TCheckpointWriter>(Path))
{
}

CheckpointWriter::~CheckpointWriter() = default;
CheckpointWriter::CheckpointWriter(CheckpointWriter&&) noexcept = default;
CheckpointWriter& CheckpointWriter::operator=(CheckpointWriter&&) noexcept = default;

void CheckpointWriter::Save(const World& Saved)
{
    FWriter->Save(*Saved.FWorld);
}

void CheckpointWriter::ForgetRun()
{
    FWriter->ForgetRun();
}

}
