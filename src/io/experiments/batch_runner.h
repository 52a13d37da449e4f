#pragma once

#include <cstddef>
#include <functional>
#include <string>

// How a batch is going, told from the threads that run it; calls never overlap.
class TBatchObserver {
public:
    virtual ~TBatchObserver() = default;
    virtual void Started(size_t Run) = 0;
    virtual void Finished(size_t Run) = 0;
    virtual void Failed(size_t Run, const std::string& Message) = 0;
};

struct TBatchOutcome {
    size_t Finished = 0;
    size_t Failed = 0;
    bool Stopped = false; // StopRequested said so before every run had started
};

// The cores this process may run on: those of its CPU mask, as a batch's default number of jobs.
size_t UsableCores();

// Runs RunOne(0) ... RunOne(Runs - 1) on Jobs threads, starting them in that order. RunOne raises
// to fail its run. After a failure, or once StopRequested is true, no further run starts and the
// batch ends when the running runs end.
TBatchOutcome RunOnThreads(size_t Runs, size_t Jobs, const std::function<void(size_t Run)>& RunOne,
    const std::function<bool()>& StopRequested, TBatchObserver& Observer);
