#pragma once

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/simulation/controller.h"
#include "io/checkpoint/checkpoint_snapshot.h"
#include "io/files/writer_lock.h"

// Writes the checkpoints of one run to one file beside the run: a snapshot of the world is taken at
// once, and a thread of its own formats it, writes it, flushes it to the disk and renames it into
// place, so that the run waits neither for the text nor for the disk. The histories, which only grow,
// are handed over by what each generation adds, so a save costs the run the same however long it is.
// When the disk falls behind, only the newest snapshot waits. The file is locked from construction
// on, so a second run given the same checkpoint is refused at its start (minebots::FileError).
class TCheckpointWriter {
public:
    explicit TCheckpointWriter(std::filesystem::path Path);
    ~TCheckpointWriter(); // waits for the last write
    TCheckpointWriter(const TCheckpointWriter&) = delete;
    TCheckpointWriter& operator=(const TCheckpointWriter&) = delete;

    // Throws the error of an earlier write, if one failed.
    void Save(const minebots::detail::World& World);
    // The next Save is of another run, such as a world started again: its histories go over whole.
    void ForgetRun();
    // Waits until every checkpoint saved is on the disk; throws the error of a write that failed.
    void Flush();
    // The time its thread has spent formatting and writing so far.
    double SecondsWriting();

private:
    void WriteLoop();
    void TakeHistories();
    void ForgetHandedOver(); // under FLock
    void ThrowFailure();

    const std::filesystem::path FPath;
    TWriterLock FOnlyWriter; // before the thread: a second run is refused before it starts
    std::mutex FLock;
    std::condition_variable FChanged;
    std::optional<TCheckpointSnapshot> FPending;
    // History entries handed over and not yet taken by the thread; whether its copy starts anew.
    std::vector<double> FNewBest;
    std::vector<double> FNewAverage;
    bool FHistoriesAnew = false;
    size_t FHandedOver = 0; // of the run's thread
    // The thread's own copy of the histories.
    std::vector<double> FBestHistory;
    std::vector<double> FAverageHistory;
    bool FWriting = false;
    bool FStopping = false;
    double FSecondsWriting = 0;
    std::exception_ptr FFailure;
    std::thread FThread; // last, so that it starts when everything it uses is there
};
