// A batch of real worlds on threads: each run's statistics are those of the run alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/simulation/controller.h"
#include "io/checkpoint/checkpoint.h"
#include "io/experiments/batch_progress.h"
#include "io/experiments/batch_runner.h"
#include "io/experiments/manifest.h"
#include "io/experiments/run_in_folder.h"
#include "io/experiments/run_record.h"
#include "io/files/input_file.h"
#include "io/files/settings_file.h"
#include "io/files/whole_file.h"
#include "io/runs/run.h"

#include "process.h"

namespace {

// Holds the runs that the batch machinery makes against the same runs made alone, first as text
// from eight worlds on four threads, then as the file of a run that is stopped and continued.
// StatisticsOf builds its world from settings and a seed alone, so it serves both as the job on
// the threads and, called again afterwards, as the reference. The second test steers RunBatchRun
// by its stop callback and reads what it leaves in the folder.
std::string StatisticsOf(const TParams& Settings, uint64_t Seed)
{
    minebots::detail::World World(Settings, Seed);
    TRowText Statistics;
    RunWithReport(World.Controller, 3, {Statistics});
    return Statistics.Text;
}

TEST(BatchRunnerTest, WorldsOnThreadsWriteWhatEachWritesAlone)
{
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    Settings.iNumTicks = 120;
    // Two rates by four seeds make the eight runs of the progress line below. The plan gives each
    // job only an index and a seed; the settings themselves come from Configurations.
    const minebots::detail::BatchPlan Plan({ParseGridAxis("dMutationRate=0.05,0.3")}, {1, 2, 3, 4});
    std::vector<TParams> Configurations(2, Settings);
    Configurations[1].dMutationRate = 0.3;
    // Sized beforehand, so that each job writes to its own element and the threads need no lock.
    std::vector<std::string> Together(Plan.Runs.size());

    char* Text = nullptr;
    size_t Size = 0;
    std::FILE* Errors = open_memstream(&Text, &Size);
    {
        // The progress line must end before Errors is closed, as it writes to that stream until
        // its scope is left.
        TBatchProgress Progress(Plan, 4, "minebots-headless", Errors, true);
        const TBatchOutcome Outcome = RunOnThreads(
            Plan.Runs.size(), 4,
            [&](size_t Run) { Together[Run] = StatisticsOf(Configurations[Plan.Runs[Run].Configuration], Plan.Runs[Run].Seed); },
            [] { return false; }, Progress);
        EXPECT_EQ(Outcome.Finished, Plan.Runs.size());
    }
    std::fclose(Errors);
    // The text and size of a memory stream can be relied on only after a flush or close, hence the
    // fclose first.
    EXPECT_NE(std::string(Text, Size).find("runs: 8/8 done, 0 running"), std::string::npos);
    std::free(Text);

    for (size_t Run = 0; Run < Plan.Runs.size(); ++Run)
        EXPECT_EQ(Together[Run], StatisticsOf(Configurations[Plan.Runs[Run].Configuration], Plan.Runs[Run].Seed))
            << Plan.Runs[Run].Name;
}

// A stopped run keeps where it stood; going on, it cuts the rows that lie beyond its checkpoint (of a
// run killed before it kept its state) and ends with the file of the run made in one go.
TEST(BatchRunTest, GoesOnFromWhereItStoppedCuttingTheRowsBeyondItsCheckpoint)
{
    namespace fs = std::filesystem;
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    Settings.iNumTicks = 60;
    const TBatchManifest Manifest{"test", {}, 5, minebots::detail::BatchPlan({}, {7}), {Settings}};
    const minebots::BatchRun& Run = Manifest.Plan.Runs[0];
    const TTemporaryDirectory Folder;
    const auto Prepared = [&](const char* Name) {
        fs::create_directories(Folder / Name / "runs");
        fs::create_directories(Folder / Name / "checkpoints");
        return Folder / Name;
    };
    const auto Never = [] { return false; };

    const fs::path Straight = Prepared("straight");
    ASSERT_EQ(RunBatchRun(Manifest, 0, Straight, {}, Never), 5);
    const std::string Rows = ReadInputFile(Straight / RunFileName(Run), RunFileLimit);

    const fs::path Stopped = Prepared("stopped");
    int Asked = 0;
    // The first 130 questions are answered with false and the 131st with true: two generations of
    // 60 ticks and 10 ticks of the third, as the checkpoint read next confirms.
    EXPECT_EQ(RunBatchRun(Manifest, 0, Stopped, {}, [&] { return ++Asked > 2 * 60 + 10; }), 2);
    const std::unique_ptr<minebots::detail::World> Kept = LoadCheckpoint(Stopped / CheckpointFileName(Run));
    EXPECT_EQ(Kept->Controller.GetGenerations(), 2);
    EXPECT_EQ(Kept->Controller.GetTicks(), 10);

    // Leaves rows from beyond the two generations of the checkpoint. If they were not cut, the
    // continued run would write them a second time.
    WriteWholeFile(Stopped / RunFileName(Run), Rows.substr(0, *RowsEnd(Rows, 4)));
    EXPECT_EQ(RunBatchRun(Manifest, 0, Stopped, {}, Never), 5);
    EXPECT_EQ(ReadInputFile(Stopped / RunFileName(Run), RunFileLimit), Rows);
}

}
