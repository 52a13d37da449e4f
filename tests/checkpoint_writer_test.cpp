// The writer of checkpoints on a thread of its own.
#include <gtest/gtest.h>

#include "checkpoint/checkpoint.h"
#include "checkpoint/checkpoint_writer.h"
#include "foundation/errors.h"
#include "process.h"
#include "simulation/state_hash.h"

TEST(CheckpointWriterTest, TheNewestCheckpointIsOnTheDiskAfterAFlush)
{
    const TTemporaryDirectory Folder;
    TParams Settings = TParams::FromFile(DefaultParamsPath());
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
    const TWorld World(TParams::FromFile(DefaultParamsPath()), 2);
    TCheckpointWriter Writer(Folder / "missing" / "run.json");
    Writer.Save(World);
    EXPECT_THROW(Writer.Flush(), TMinebotsError);
    EXPECT_NO_THROW(Writer.Flush()) << "each failure is thrown once";
}
