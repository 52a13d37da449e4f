// The writer of checkpoints on a thread of its own.
#include <gtest/gtest.h>

#include "core/foundation/errors.h"
#include "core/simulation/state_hash.h"
#include "io/checkpoint/checkpoint.h"
#include "io/checkpoint/checkpoint_writer.h"
#include "io/files/settings_file.h"
#include "process.h"

// Saves a world after every frame and checks that, once Flush returns, the file holds the last
// state and not one of the 39 before it. The second test makes a write fail and checks that the
// error reaches the caller through Flush, and does so once.
TEST(CheckpointWriterTest, TheNewestCheckpointIsOnTheDiskAfterAFlush)
{
    const TTemporaryDirectory Folder;
    TParams Settings = ParamsFromFile(DefaultParamsPath());
    Settings.iNumTicks = 3;
    TWorld World(Settings, 2);
    TCheckpointWriter Writer(Folder / "run.json");
    for (int Frame = 0; Frame < 40; ++Frame) {
        World.Controller.Update();
        Writer.Save(World);
    }
    Writer.Flush();
    EXPECT_EQ(StateHash(*LoadCheckpoint(Folder / "run.json")), StateHash(World));
}

TEST(CheckpointWriterTest, AFailedWriteIsThrownByTheNextCall)
{
    const TTemporaryDirectory Folder;
    const TWorld World(ParamsFromFile(DefaultParamsPath()), 2);
    TCheckpointWriter Writer(Folder / "run.json");
    // A directory already at the target path makes the write fail.
    std::filesystem::create_directory(Folder / "run.json");
    Writer.Save(World);
    EXPECT_THROW(Writer.Flush(), TMinebotsError);
    EXPECT_NO_THROW(Writer.Flush()) << "each failure is thrown once";
}
