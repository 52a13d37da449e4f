/*
 * Passes checkpoint texts to one writing thread through a single slot, FPending. Save fills the
 * slot, WriteLoop empties it, and FChanged wakes whichever side waits. FLock guards the slot, both
 * flags and FFailure, which carries a write's error to the next Save or Flush.
 */
#include "io/checkpoint/checkpoint_writer.h"

#include "io/checkpoint/checkpoint.h"
#include "io/files/whole_file.h"

TCheckpointWriter::TCheckpointWriter(std::filesystem::path Path) : FPath(std::move(Path)), FOnlyWriter(FPath), FThread([this] { WriteLoop(); })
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

void TCheckpointWriter::Save(const TWorld& World)
{
    std::string Text = CheckpointText(World);
    {
        const std::lock_guard Lock(FLock);
        ThrowFailure();
        FPending = std::move(Text);
    }
    FChanged.notify_all();
}

void TCheckpointWriter::Flush()
{
    std::unique_lock Lock(FLock);
    FChanged.wait(Lock, [this] { return !FPending && !FWriting; });
    ThrowFailure();
}

void TCheckpointWriter::ThrowFailure()
{
    // The exchange clears the failure, so it is reported once.
    if (FFailure)
        std::rethrow_exception(std::exchange(FFailure, nullptr));
}

void TCheckpointWriter::WriteLoop()
{
    std::unique_lock Lock(FLock);
    for (;;) {
        FChanged.wait(Lock, [this] { return FPending || FStopping; });
        // Stopping counts only with an empty slot, so a text saved last is still written.
        if (!FPending)
            return;
        const std::string Text = std::move(*FPending);
        // A moved-from optional still holds a value: without the reset the loop would write again.
        FPending.reset();
        FWriting = true;
        Lock.unlock();
        std::exception_ptr Failure;
        try {
            WriteWholeFile(FPath, Text);
        } catch (...) {
            Failure = std::current_exception();
        }
        Lock.lock();
        FWriting = false;
        if (Failure)
            FFailure = Failure;
        FChanged.notify_all();
    }
}
