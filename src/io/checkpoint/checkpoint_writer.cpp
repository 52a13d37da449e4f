/*
 * Passes checkpoints from the thread that runs the world to a writing thread through a single
 * pending slot guarded by FLock. Save fills the slot and queues the history entries that are new;
 * WriteLoop takes both under the lock, then formats and writes with the lock released. FChanged
 * carries news both ways: a snapshot or the stop to the writer, a finished write to Flush. A
 * failed write is kept until the next Save or Flush throws it.
 */
#include "io/checkpoint/checkpoint_writer.h"

#include <chrono>

#include "io/checkpoint/checkpoint.h"
#include "io/checkpoint/json_file.h"
#include "io/files/input_file.h"

TCheckpointWriter::TCheckpointWriter(std::filesystem::path Path)
    : FPath(std::move(Path)), FOnlyWriter(FPath), FThread([this] { WriteLoop(); })
{
}

TCheckpointWriter::~TCheckpointWriter()
{
    {
        const std::lock_guard Lock(FLock);
        FStopping = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void TCheckpointWriter::Save(const minebots::detail::World& World)
{
    TCheckpointSnapshot Snapshot = SnapshotOf(World, THistory::Left);
    const std::span<const double> Best = World.Controller.GetBestHistory().Values();
    const std::span<const double> Average = World.Controller.GetAverageHistory().Values();
    {
        const std::lock_guard Lock(FLock);
        // Thrown before FHandedOver moves, so a later Save hands these entries over again.
        ThrowFailure();
        // Histories shorter than those handed over belong to another run: they go over whole.
        if (Best.size() < FHandedOver)
            ForgetHandedOver();
        // With 3 of 5 entries handed over, entries 3 and 4 are appended. Additions pile up when a
        // newer snapshot replaces a waiting one, so the thread's copy has no gap.
        FNewBest.insert(FNewBest.end(), Best.begin() + static_cast<std::ptrdiff_t>(FHandedOver), Best.end());
        FNewAverage.insert(FNewAverage.end(), Average.begin() + static_cast<std::ptrdiff_t>(FHandedOver), Average.end());
        FHandedOver = Best.size();
        FPending = std::move(Snapshot);
    }
    FChanged.notify_all();
}

void TCheckpointWriter::ForgetRun()
{
    const std::lock_guard Lock(FLock);
    ForgetHandedOver();
}

void TCheckpointWriter::ForgetHandedOver()
{
    FHandedOver = 0;
    FNewBest.clear();
    FNewAverage.clear();
    // The thread's own copy is not cleared here, since WriteLoop reads it without the lock;
    // TakeHistories clears it instead.
    FHistoriesAnew = true;
}

void TCheckpointWriter::Flush()
{
    std::unique_lock Lock(FLock);
    // FPending is already empty while its snapshot is being written, so FWriting has to be tested
    // too.
    FChanged.wait(Lock, [this] { return !FPending && !FWriting; });
    ThrowFailure();
}

double TCheckpointWriter::SecondsWriting()
{
    const std::lock_guard Lock(FLock);
    return FSecondsWriting;
}

void TCheckpointWriter::ThrowFailure()
{
    if (FFailure)
        std::rethrow_exception(std::exchange(FFailure, nullptr));
}

void TCheckpointWriter::TakeHistories()
{
    if (std::exchange(FHistoriesAnew, false)) {
        FBestHistory.clear();
        FAverageHistory.clear();
    }
    FBestHistory.insert(FBestHistory.end(), FNewBest.begin(), FNewBest.end());
    FAverageHistory.insert(FAverageHistory.end(), FNewAverage.begin(), FNewAverage.end());
    FNewBest.clear();
    FNewAverage.clear();
}

void TCheckpointWriter::WriteLoop()
{
    std::unique_lock Lock(FLock);
    for (;;) {
        FChanged.wait(Lock, [this] { return FPending || FStopping; });
        // A pending snapshot goes before the stop, so one saved just before destruction is still
        // written.
        if (!FPending)
            return;
        TCheckpointSnapshot Snapshot = std::move(*FPending);
        FPending.reset();
        TakeHistories();
        FWriting = true;
        Lock.unlock();
        std::exception_ptr Failure;
        const auto Start = std::chrono::steady_clock::now();
        try {
            // Copied on this thread, in the time that formatting them takes anyway.
            Snapshot.State.BestHistory = FBestHistory;
            Snapshot.State.AverageHistory = FAverageHistory;
            WriteJsonFile(FPath, CheckpointJson(Snapshot), CheckpointFileLimit);
        } catch (...) {
            Failure = std::current_exception();
        }
        const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Start;
        Lock.lock();
        FSecondsWriting += Took.count();
        FWriting = false;
        // A later write that succeeds leaves an earlier failure in place.
        if (Failure)
            FFailure = Failure;
        FChanged.notify_all();
    }
}
