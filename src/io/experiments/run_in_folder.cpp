#include "io/experiments/run_in_folder.h"

#include <chrono>
#include <memory>
#include <optional>

#include "core/simulation/controller.h"
#include "io/checkpoint/checkpoint.h"
#include "io/checkpoint/checkpoint_writer.h"
#include "io/checkpoint/settings_json.h"
#include "io/experiments/checkpoint_pace.h"
#include "io/experiments/run_record.h"
#include "io/files/input_file.h"
#include "io/files/row_file.h"
#include "io/files/whole_file.h"
#include "io/runs/run.h"

namespace fs = std::filesystem;

namespace {

// The run's checkpoint, when it is of this run and its file begins with the rows of its histories;
// otherwise none, and the run starts anew: rows that are not what the checkpoint says are damaged.
std::unique_ptr<minebots::detail::World> WorldToGoOn(
    const fs::path& Path, const minebots::BatchRun& Run, const TParams& Settings, const std::string& Rows,
    const TFrameOptions& Options)
{
    if (!fs::exists(Path))
        return nullptr;
    try {
        std::unique_ptr<minebots::detail::World> World = LoadCheckpoint(Path, Options);
        if (World->Seed == Run.Seed && SettingsJson(World->Settings) == SettingsJson(Settings)
            && Rows.starts_with(StatisticsText(World->Controller)))
            return World;
    } catch (const minebots::Error&) {
        // A checkpoint that cannot be read costs the run its progress, never its result.
    }
    return nullptr;
}

}

int32_t RunBatchRun(const TBatchManifest& Manifest, size_t Run, const fs::path& Folder, const TFrameOptions& Options,
    const std::function<bool()>& StopRequested)
{
    // An optimiser's run needs the optimiser, which only the arena that made it holds.
    if (!Manifest.Contenders.empty())
        throw minebots::Error("run " + Manifest.Plan.Runs[Run].Name + " is an arena's: python -m minebots.arena runs it");
    const minebots::BatchRun& One = Manifest.Plan.Runs[Run];
    const TParams& Settings = Manifest.Settings[One.Configuration];
    const fs::path CheckpointPath = Folder / CheckpointFileName(One);
    TCheckpointWriter Writer(CheckpointPath);
    const fs::path RowsPath = Folder / RunFileName(One);
    const std::string Rows = ReadInputFileIfPresent(RowsPath, RunFileLimit).value_or("");
    const std::optional<std::string> Record = ReadInputFileIfPresent(Folder / RunRecordName(One), RunFileLimit);
    if (Record && VouchedRowsEnd(Manifest, One, *Record, Rows) == Rows.size()
        && RowsEnd(Rows, Manifest.Generations) == Rows.size())
        return Manifest.Generations;
    TFrameOptions Fields = Options;
    Fields.SameFields = Manifest.SameFields;
    std::unique_ptr<minebots::detail::World> World = WorldToGoOn(CheckpointPath, One, Settings, Rows, Fields);
    const int32_t From = World ? World->Controller.GetGenerations() : 0;
    // Settings that cannot make a world leave no file behind.
    if (!World)
        World = std::make_unique<minebots::detail::World>(Settings, One.Seed, Fields);

    TRowFile Statistics(RowsPath);
    Statistics.KeepFirst(From > 0 ? *RowsEnd(Rows, From) : 0);
    TCheckpointPace Pace;
    double Spent = 0;
    std::optional<std::pair<int32_t, int32_t>> SavedAt;
    const auto Save = [&] {
        const auto Start = std::chrono::steady_clock::now();
        Writer.Save(*World);
        Spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        Pace.Saved();
        SavedAt = {World->Controller.GetGenerations(), World->Controller.GetTicks()};
    };
    TRunReport Report{Statistics};
    Report.Headers = From == 0;
    Report.StopRequested = StopRequested;
    Report.AfterBreeding = [&](int32_t) {
        if (Pace.Due(Spent + Writer.SecondsWriting()))
            Save();
    };
    RunWithReport(World->Controller, Manifest.Generations - From, Report);
    Statistics.Close();
    // Where the run ended or stopped, to go on from; the record after it, so that it never vouches
    // for rows that a run going on from the checkpoint would cut.
    if (SavedAt != std::pair{World->Controller.GetGenerations(), World->Controller.GetTicks()})
        Save();
    Writer.Flush();
    const int32_t Reached = World->Controller.GetGenerations();
    WriteWholeFile(Folder / RunRecordName(One), RunRecordText(Manifest, One, Reached, ReadInputFile(RowsPath, RunFileLimit)));
    return Reached;
}
