#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/simulation/controller.h"
#include "io/checkpoint/checkpoint_writer.h"

// Where a run is kept: its checkpoints, the checkpoint it goes on from, and its best network.
struct TKeepOptions {
    std::string ResumePath;
    std::string CheckpointPath;
    int32_t CheckpointEvery = 1; // a checkpoint at every generation number divisible by it
    std::string BestNetworkPath;
    std::string OnnxPath; // the best network as ONNX
    std::string PagePath; // the best network in the single-file page that watches it
    std::string_view Page; // the single-file page that PagePath fills in
};

namespace minebots::detail {

// Writes the checkpoints and the best network of one run as its generations end. A resumed run that
// adds no generation exports the best network of its checkpoint.
class RunKeeper {
public:
    RunKeeper(const minebots::detail::World& World, TKeepOptions Options);

    void AfterBreeding(int32_t Generation);
    // Returns once every checkpoint saved is on the disk.
    void Flush();
    // The last checkpoint, unless the last generation wrote it, and the best network of the last
    // generation, as JSON, as ONNX and in its page; returns once they are on the disk.
    void Finish();

private:
    std::pair<int32_t, int32_t> Position() const;
    void SaveCheckpoint();

    const minebots::detail::World& FWorld;
    TKeepOptions FOptions;
    std::optional<TCheckpointWriter> FWriter;
    // The generation and frame of the last checkpoint written.
    std::optional<std::pair<int32_t, int32_t>> FCheckpointAt;
};

}
