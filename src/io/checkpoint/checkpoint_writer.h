#pragma once

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/simulation/world.h"
#include "io/files/writer_lock.h"

// Writes the checkpoints of one file beside the run: the world's text is taken
// at once, and a thread of its own writes it, flushes it to the disk and
// renames it into place, so that the run does not wait for the disk. When the
// disk falls behind, only the newest text waits. The file is locked from construction on, so a second
// run given the same checkpoint is refused at its start (TFileError).
class TCheckpointWriter {
public:
    explicit TCheckpointWriter(std::filesystem::path Path);
    ~TCheckpointWriter(); // waits for the last write
    TCheckpointWriter(const TCheckpointWriter&) = delete;
    TCheckpointWriter& operator=(const TCheckpointWriter&) = delete;

    // Throws the error of an earlier write, if one failed.
    void Save(const TWorld& World);
    // Waits until every checkpoint saved is on the disk; throws the error of a write that failed.
    void Flush();

private:
    void WriteLoop();
    void ThrowFailure();

    const std::filesystem::path FPath;
    TWriterLock FOnlyWriter; // before the thread: a second run is refused before it starts
    std::mutex FLock;
    std::condition_variable FChanged;
    std::optional<std::string> FPending;
    bool FWriting = false;
    bool FStopping = false;
    std::exception_ptr FFailure;
    std::thread FThread; // last, so that it starts when everything it uses is there
};
