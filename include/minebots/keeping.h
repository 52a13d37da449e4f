#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "minebots/world.h"

class TCheckpointWriter;

namespace minebots {

// The library's own keeper of a run, which a RunKeeper holds.
namespace detail {
class RunKeeper;
}

// What is kept of a run as its generations end; an empty path keeps nothing there.
struct KeepOptions {
    std::filesystem::path Checkpoint = {};  // rewritten at the generations that CheckpointEvery divides
    int32_t CheckpointEvery = 1;            // in generations
    std::filesystem::path BestNetwork = {}; // the best network, as the text of a --save-best file
    std::filesystem::path Onnx = {};        // the best network as an ONNX model
    std::filesystem::path Page = {};        // the best network in the single-file page that watches it
    std::string_view PageTemplate = {};     // the single-file page that Page fills in
};

// Keeps a run of one world as the headless runner does: its checkpoints, in the background, and at
// the end the last checkpoint and the best network. A resumed run that adds no generation keeps the
// best network of its checkpoint.
class RunKeeper {
public:
    // Locks the checkpoint's file for this run; raises FileError when another run holds it.
    RunKeeper(const World& Kept, const KeepOptions& Options);
    ~RunKeeper();
    RunKeeper(RunKeeper&&) noexcept;
    RunKeeper& operator=(RunKeeper&&) noexcept;

    // After generation Generation has bred the next (RunReport::AfterBreeding).
    void AfterBreeding(int32_t Generation);
    // The last checkpoint, unless the last generation wrote it, and the best network of the last
    // generation in each form asked for; returns once they are on the disk.
    void Finish();

private:
    std::unique_ptr<detail::RunKeeper> FKeeper;
};

// Writes the checkpoints of a run to one file in the background, as the window's autosave does: a
// save takes a copy of the world at once, and a thread of its own writes it whole.
class CheckpointWriter {
public:
    // Locks the file for this writer; raises FileError when another run holds it.
    explicit CheckpointWriter(const std::filesystem::path& Path);
    ~CheckpointWriter(); // waits for the last write
    CheckpointWriter(CheckpointWriter&&) noexcept;
    CheckpointWriter& operator=(CheckpointWriter&&) noexcept;

    // Raises the error of an earlier write, if one failed.
    void Save(const World& Saved);
    // The next Save is of another run, such as a world started again.
    void ForgetRun();

private:
    std::unique_ptr<TCheckpointWriter> FWriter;
};

}
