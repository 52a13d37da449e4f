#include "minebots/keeping.h"

#include "api/internal_errors.h"
#include "core/simulation/world.h"
#include "io/runs/keeping.h"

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
    FKeeper = Translated([&] { return std::make_unique<TRunKeeper>(*Kept.FWorld, std::move(Keep)); });
}

RunKeeper::~RunKeeper() = default;
RunKeeper::RunKeeper(RunKeeper&&) noexcept = default;
RunKeeper& RunKeeper::operator=(RunKeeper&&) noexcept = default;

void RunKeeper::AfterBreeding(int32_t Generation)
{
    Translated([&] { FKeeper->AfterBreeding(Generation); });
}

void RunKeeper::Finish()
{
    Translated([&] { FKeeper->Finish(); });
}

}
