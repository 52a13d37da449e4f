/*
 * Spreads a batch's runs over threads that share one TBatch. Each worker loops in Work: it takes
 * the next run number under the mutex, runs it unlocked, and reports the result under the mutex
 * again. A failure or a stop request keeps further runs from starting, while those under way
 * finish. RunOnThreads reads the outcome only after the workers are joined, so that read needs no
 * lock.
 */
#include "io/experiments/batch_runner.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Threads that are joined however the scope is left, also when starting one fails.
struct TJoinedThreads {
    std::vector<std::thread> Threads;
    TJoinedThreads() = default;
    TJoinedThreads(const TJoinedThreads&) = delete;
    TJoinedThreads& operator=(const TJoinedThreads&) = delete;
    ~TJoinedThreads()
    {
        for (std::thread& Thread : Threads)
            Thread.join();
    }
};

class TBatch {
public:
    TBatch(size_t Runs, const std::function<void(size_t)>& RunOne, const std::function<bool()>& StopRequested,
        TBatchObserver& Observer)
        : FRuns(Runs), FRunOne(RunOne), FStopRequested(StopRequested), FObserver(Observer)
    {
    }

    void Work()
    {
        for (;;) {
            size_t Run = 0;
            {
                const std::lock_guard Lock(FMutex);
                // Tested before the stop request, so a stop that comes after the last run has
                // started leaves Stopped false.
                if (FNext == FRuns || FOutcome.Failed > 0)
                    return;
                if (FStopRequested()) {
                    FOutcome.Stopped = true;
                    return;
                }
                Run = FNext++;
                FObserver.Started(Run);
            }
            std::string Failure;
            try {
                FRunOne(Run);
            } catch (const std::exception& Error) {
                Failure = Error.what();
                // An empty Failure means success below, so an exception without a message needs a
                // text to count as failed.
                if (Failure.empty())
                    Failure = "failed";
            }
            const std::lock_guard Lock(FMutex);
            if (Failure.empty()) {
                ++FOutcome.Finished;
                FObserver.Finished(Run);
            } else {
                ++FOutcome.Failed;
                FObserver.Failed(Run, Failure);
            }
        }
    }

    TBatchOutcome Outcome() const { return FOutcome; }

private:
    const size_t FRuns;
    const std::function<void(size_t)>& FRunOne;
    const std::function<bool()>& FStopRequested;
    TBatchObserver& FObserver;
    std::mutex FMutex;
    size_t FNext = 0;
    TBatchOutcome FOutcome;
};

}

size_t UsableCores()
{
#ifdef __linux__
    cpu_set_t Allowed;
    CPU_ZERO(&Allowed);
    if (sched_getaffinity(0, sizeof(Allowed), &Allowed) == 0 && CPU_COUNT(&Allowed) > 0)
        return static_cast<size_t>(CPU_COUNT(&Allowed));
#endif
    // hardware_concurrency may return 0 when the number is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

TBatchOutcome RunOnThreads(size_t Runs, size_t Jobs, const std::function<void(size_t Run)>& RunOne,
    const std::function<bool()>& StopRequested, TBatchObserver& Observer)
{
    TBatch Batch(Runs, RunOne, StopRequested, Observer);
    {
        TJoinedThreads Workers;
        // Never more threads than runs: 8 jobs for 3 runs start 3. With 0 runs one thread starts
        // and returns at once.
        for (size_t j = 0; j < std::clamp<size_t>(Jobs, 1, std::max<size_t>(Runs, 1)); ++j)
            Workers.Threads.emplace_back([&] { Batch.Work(); });
    }
    return Batch.Outcome();
}
