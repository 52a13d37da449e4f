// Running a batch on threads: every run once, in order, and what a failure or a stop leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <stdexcept>

#include "io/experiments/batch_progress.h"
#include "io/experiments/batch_runner.h"
#include "io/experiments/checkpoint_pace.h"

using ::testing::ElementsAre;

namespace {

// Drives RunBatch with small functions in place of real runs, and checks the outcome it returns
// and the events it reports. TRecorder keeps those events as text in the order of their coming,
// and can hold one run back until another's failure has been reported, which makes a race between
// threads repeatable. Events is filled without a lock, so the recorder needs its reports one at a
// time. The last tests check the progress line: its estimate of the time left and the exact
// characters it writes.
class TRecorder : public TBatchObserver {
public:
    void Started(size_t Run) override { Events.push_back("start " + std::to_string(Run)); }
    void Finished(size_t Run) override { Events.push_back("end " + std::to_string(Run)); }
    void Failed(size_t Run, const std::string& Message) override
    {
        Events.push_back("fail " + std::to_string(Run) + ": " + Message);
        const std::lock_guard Lock(FailureMutex);
        FailureSeen = true;
        FailureCondition.notify_all();
    }

    void WaitForFailure()
    {
        std::unique_lock Lock(FailureMutex);
        // The flag lets a wait that begins after the failure return at once, where a notification
        // alone would be missed. Without a failure this waits forever.
        FailureCondition.wait(Lock, [&] { return FailureSeen; });
    }

    std::vector<std::string> Events;
    std::vector<size_t> StartOrder() const
    {
        std::vector<size_t> Order;
        for (const std::string& Event : Events)
            if (Event.starts_with("start "))
                Order.push_back(std::stoul(Event.substr(6)));
        return Order;
    }

private:
    std::mutex FailureMutex;
    std::condition_variable FailureCondition;
    bool FailureSeen = false;
};

const auto NeverStop = [] { return false; };

TEST(BatchRunnerTest, RunsEveryRunOnceAndStartsThemInOrder)
{
    for (size_t Jobs : {1u, 3u, 8u, 100u}) {
        std::vector<std::atomic<int>> Calls(40);
        TRecorder Recorder;
        const TBatchOutcome Outcome = RunOnThreads(
            Calls.size(), Jobs, [&](size_t Run) { ++Calls[Run]; }, NeverStop, Recorder);
        EXPECT_EQ(Outcome.Finished, 40u);
        EXPECT_EQ(Outcome.Failed, 0u);
        EXPECT_FALSE(Outcome.Stopped);
        for (const auto& Count : Calls)
            EXPECT_EQ(Count, 1);
        std::vector<size_t> Expected(40);
        std::iota(Expected.begin(), Expected.end(), size_t{0});
        EXPECT_EQ(Recorder.StartOrder(), Expected) << Jobs << " jobs";
    }
}

TEST(BatchRunnerTest, AFailureStartsNoFurtherRunAndLetsTheRunningOnesFinish)
{
    TRecorder Recorder;
    // Run 0 is still running when run 1 fails; it must be allowed to end, and run 2 must never start.
    const TBatchOutcome Outcome = RunOnThreads(
        5, 2,
        [&](size_t Run) {
            if (Run == 1)
                throw std::runtime_error("no sweepers");
            if (Run == 0)
                Recorder.WaitForFailure();
        },
        NeverStop, Recorder);
    EXPECT_EQ(Outcome.Finished, 1u);
    EXPECT_EQ(Outcome.Failed, 1u);
    EXPECT_THAT(Recorder.Events, ElementsAre("start 0", "start 1", "fail 1: no sweepers", "end 0"));
}

TEST(BatchRunnerTest, AStopStartsNoFurtherRun)
{
    TRecorder Recorder;
    std::atomic<size_t> Started = 0;
    const TBatchOutcome Outcome = RunOnThreads(
        10, 1, [&](size_t) { ++Started; }, [&] { return Started == 3; }, Recorder);
    EXPECT_TRUE(Outcome.Stopped);
    EXPECT_EQ(Outcome.Finished, 3u);
    EXPECT_EQ(Recorder.StartOrder(), (std::vector<size_t>{0, 1, 2}));
}

// The default number of jobs keeps to the CPU mask that the process was given.
TEST(BatchRunnerTest, UsableCoresAreThoseOfTheCpuMask)
{
    cpu_set_t Given;
    ASSERT_EQ(sched_getaffinity(0, sizeof(Given), &Given), 0);
    cpu_set_t One;
    CPU_ZERO(&One);
    for (int Cpu = 0; Cpu < CPU_SETSIZE; ++Cpu)
        if (CPU_ISSET(Cpu, &Given)) {
            CPU_SET(Cpu, &One);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof(One), &One), 0);
    const size_t Usable = UsableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof(Given), &Given), 0);
    EXPECT_EQ(Usable, 1u);
    EXPECT_EQ(UsableCores(), static_cast<size_t>(CPU_COUNT(&Given)));
}

TEST(BatchRunnerTest, AnEmptyBatchEndsAtOnce)
{
    TRecorder Recorder;
    EXPECT_EQ(RunOnThreads(
                  0, 4, [](size_t) { FAIL(); }, NeverStop, Recorder)
                  .Finished,
        0u);
}

// The first checkpoint is always due; each further one when the checkpoints, with one more as long as
// their mean, keep within a fiftieth of the run's time on its clock.
TEST(CheckpointPaceTest, KeepsTheCheckpointsWithinAFiftiethOfTheRunsTime)
{
    std::chrono::steady_clock::time_point Now{};
    TCheckpointPace Pace([&] { return Now; });
    EXPECT_TRUE(Pace.Due(0));
    Pace.Saved();
    Now += std::chrono::seconds(10);
    EXPECT_TRUE(Pace.Due(0.09)) << "0.18 s of 10 s";
    EXPECT_FALSE(Pace.Due(0.11));
    Pace.Saved();
    Now += std::chrono::seconds(5);
    EXPECT_TRUE(Pace.Due(0.19)) << "0.285 s of 15 s";
    EXPECT_FALSE(Pace.Due(0.21));
}

TEST(BatchProgressTest, TimeLeftInWholeSecondsMinutesAndHours)
{
    EXPECT_EQ(TBatchProgress::TimeLeft(9.6), "about 10 s left");
    EXPECT_EQ(TBatchProgress::TimeLeft(90), "about 1 min 30 s left");
    EXPECT_EQ(TBatchProgress::TimeLeft(7200), "about 2 h 0 min left");
}

// The text that a progress line writes to a terminal.
class TProgressText {
public:
    TProgressText() : FFile(open_memstream(&FText, &FSize)) {}
    ~TProgressText() { std::free(FText); }
    std::FILE* File() const { return FFile; }
    std::string Take()
    {
        std::fclose(FFile);
        return {FText, FSize};
    }

private:
    char* FText = nullptr;
    size_t FSize = 0;
    std::FILE* FFile;
};

// Drawn on its clock, the line counts the runs that run side by side, and its time left shares the
// work left among them: the rest of each running run and a whole run for each waiting one.
TEST(BatchProgressTest, OnItsClockCountsTheRunsSideBySideAndSharesTheWorkLeft)
{
    const minebots::detail::BatchPlan Plan({}, {1, 2, 3, 4, 5, 6});
    std::chrono::steady_clock::time_point Now{};
    TProgressText Errors;
    {
        TBatchProgress Progress(Plan, 2, "minebots-headless", Errors.File(), true, [&] { return Now; });
        Progress.Started(0);
        Progress.Started(1);
        Progress.Show();
        Now += std::chrono::seconds(4);
        Progress.Finished(0);
        Progress.Started(2);
        Progress.Show();
        Now += std::chrono::seconds(3);
        Progress.Show();
        for (const size_t Run : {1, 2, 3, 4, 5}) {
            if (Run > 2)
                Progress.Started(Run);
            Progress.Finished(Run);
        }
    }
    EXPECT_EQ(Errors.Take(),
        "\rruns: 0/6 done, 2 running, time left unknown\033[K"
        // Runs of 4 s: 1 and 2 are due in 0 and 4 s, 3 runs wait. 16 s of work on 2 at once.
        "\rruns: 1/6 done, 2 running, about 8 s left\033[K"
        "\rruns: 1/6 done, 2 running, about 7 s left\033[K"
        "\rruns: 6/6 done, 0 running, about 0 s left\033[K\n");
}

TEST(BatchProgressTest, NamesTheFailedRunOnOneLineOverTheProgressLine)
{
    const minebots::detail::BatchPlan Plan({ParseGridAxis("iNumSweepers=0,30")}, {1});
    TProgressText Errors;
    {
        TBatchProgress Progress(Plan, 1, "minebots-headless", Errors.File(), true);
        Progress.Started(0);
        Progress.Show();
        Progress.Failed(0, "iNumSweepers must be at least 1");
    }
    EXPECT_EQ(Errors.Take(),
        "\rruns: 0/2 done, 1 running, time left unknown\033[K"
        "\r\033[Kminebots-headless: run iNumSweepers=0,seed=1: iNumSweepers must be at least 1\n"
        "\rruns: 0/2 done, 0 running, time left unknown\033[K\n");
}

}
