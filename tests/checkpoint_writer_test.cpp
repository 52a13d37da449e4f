// The writer of checkpoints on a thread of its own.
#include <gtest/gtest.h>

#include <utility>

#include "core/foundation/faults.h"
#include "core/simulation/state_hash.h"
#include "io/checkpoint/checkpoint.h"
#include "io/checkpoint/checkpoint_writer.h"
#include "io/files/settings_file.h"
#include "process.h"

TEST(CheckpointWriterTest, TheNewestCheckpointIsOnTheDiskAfterAFlush)
{
    const TTemporaryDirectory Folder;
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    // With 3 ticks a generation takes 4 calls of Update, three frames and one that breeds, so the
    // 40 calls below complete 10 generations.
    Settings.iNumTicks = 3;
    minebots::detail::World World(Settings, 2);
    TCheckpointWriter Writer(Folder / "run.json");
    // No flush between the saves: a new state may arrive while an older one is still being
    // written. Only the last one has to be on the disk once Flush returns.
    for (int Frame = 0; Frame < 40; ++Frame) {
        World.Controller.Update();
        Writer.Save(World);
    }
    Writer.Flush();
    EXPECT_EQ(StateHash(*LoadCheckpoint(Folder / "run.json")), StateHash(World));
    // The histories, handed over a generation at a time, are whole.
    EXPECT_EQ(ReadFile(Folder / "run.json"), CheckpointText(World));
}

// Shorter histories are of another run; another run as long, such as a window's run started again, is said.
TEST(CheckpointWriterTest, AnotherRunsHistoriesGoOverWhole)
{
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    Settings.iNumTicks = 3;
    // At 4 calls a generation, 20 frames give First 5 history values. Other has 1 value after 6
    // frames, which the writer notices by itself, and 5 after 20, the same length as First's,
    // which only ForgetRun can tell apart.
    for (const auto& [OtherFrames, Said] : {std::pair{6, false}, std::pair{20, true}}) {
        const TTemporaryDirectory Folder;
        minebots::detail::World First(Settings, 2);
        minebots::detail::World Other(Settings, 3);
        TCheckpointWriter Writer(Folder / "run.json");
        // Flushing after each save makes sure that First's histories have reached the writer
        // before Other is saved.
        for (int Frame = 0; Frame < 20; ++Frame) {
            First.Controller.Update();
            Writer.Save(First);
            Writer.Flush();
        }
        for (int Frame = 0; Frame < OtherFrames; ++Frame)
            Other.Controller.Update();
        if (Said)
            Writer.ForgetRun();
        Writer.Save(Other);
        Writer.Flush();
        EXPECT_EQ(ReadFile(Folder / "run.json"), CheckpointText(Other)) << OtherFrames << " frames";
    }
}

TEST(CheckpointWriterTest, AFailedWriteIsThrownByTheNextCall)
{
    const TTemporaryDirectory Folder;
    const minebots::detail::World World(ParamsFromFile(DefaultParamsPath()), 2);
    TCheckpointWriter Writer(Folder / "run.json");
    // A directory now has the name of the checkpoint, so the write must fail. The failure happens
    // on the writer's thread and comes out in Flush on this one.
    std::filesystem::create_directory(Folder / "run.json");
    Writer.Save(World);
    EXPECT_THROW(Writer.Flush(), minebots::Error);
    EXPECT_NO_THROW(Writer.Flush()) << "each failure is thrown once";
}
