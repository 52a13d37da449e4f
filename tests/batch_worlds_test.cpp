// A batch of real worlds on threads: each run's statistics are those of the run alone.
#include <gtest/gtest.h>

#include "core/simulation/world.h"
#include "io/experiments/batch_progress.h"
#include "io/experiments/batch_runner.h"
#include "io/files/settings_file.h"
#include "io/runs/run.h"

namespace {

std::string StatisticsOf(const TParams& Settings, uint64_t Seed)
{
    TWorld World(Settings, Seed);
    TRowText Statistics;
    RunGenerations(World.Controller, 3, {Statistics});
    return Statistics.Text;
}

TEST(BatchRunnerTest, WorldsOnThreadsWriteWhatEachWritesAlone)
{
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    Settings.iNumTicks = 120;
    const TBatchPlan Plan({ParseGridAxis("dMutationRate=0.05,0.3")}, {1, 2, 3, 4});
    std::vector<TParams> Configurations(2, Settings);
    Configurations[1].dMutationRate = 0.3;
    std::vector<std::string> Together(Plan.Runs.size());

    char* Text = nullptr;
    size_t Size = 0;
    std::FILE* Errors = open_memstream(&Text, &Size);
    {
        TBatchProgress Progress(Plan, 4, "minebots-headless", Errors, true);
        const TBatchOutcome Outcome = RunBatch(
            Plan.Runs.size(), 4,
            [&](size_t Run) { Together[Run] = StatisticsOf(Configurations[Plan.Runs[Run].Configuration], Plan.Runs[Run].Seed); },
            [] { return false; }, Progress);
        EXPECT_EQ(Outcome.Finished, Plan.Runs.size());
    }
    std::fclose(Errors);
    EXPECT_NE(std::string(Text, Size).find("runs: 8/8 done, 0 running"), std::string::npos);
    std::free(Text);

    for (size_t Run = 0; Run < Plan.Runs.size(); ++Run)
        EXPECT_EQ(Together[Run], StatisticsOf(Configurations[Plan.Runs[Run].Configuration], Plan.Runs[Run].Seed))
            << Plan.Runs[Run].Name;
}

}
