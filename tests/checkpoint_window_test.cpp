// The window keeps its run: Ctrl+S through the save dialog, the autosave, and opening a saved run.
#include <QTest>

#include "app/checkpoint_actions.h"
#include "process.h"
#include "window_support.h"

namespace {

// The window, the folder and the reporter are set up afresh for each test. Twenty ticks make a
// generation 20 frames and one breeding call, so a test gets past several generation ends quickly.
class CheckpointWindowTest : public TWindowTest {
protected:
    CheckpointWindowTest() { Set("iNumTicks", 20); }

    TTemporaryDirectory Folder;
};

}

// Saved in the middle of a run, in fast mode; opened again, the window goes on from that state with the whole history.
TEST_F(CheckpointWindowTest, ControlSSavesAndTheSavedRunOpensAgain)
{
    // Both are filled in while the save is being asked for and outlive the first window, so the
    // reopened run can be compared with them.
    uint64_t SavedHash = 0;
    std::vector<double> SavedHistory;
    {
        TMainWindow Window(NewWorld(3), Reporter);
        TCheckpointActions Actions(Window, Reporter, "");
        Window.AfterUpdate = [&] { Actions.AfterUpdate(); };
        // Stands in for the save dialog. The hash and the history are taken here, at the moment
        // the path is asked for, because the window runs on afterwards and its later state would
        // no longer match the file.
        Actions.AskPath = [&] {
            SavedHash = Window.GetWorld().StateHash();
            SavedHistory.assign(Window.GetWorld().BestHistory().begin(), Window.GetWorld().BestHistory().end());
            return QString::fromStdString((Folder / "saved.json").string());
        };
        QTest::keyClicks(&Window, "f");
        Window.activateWindow();
        // The key is pressed only from generation 2 on, so the best history already has values to
        // save.
        RunWindowThrough(Window,
            {{.Condition = [&] { return Window.GetWorld().Generation() >= 2; },
                .Action = [&] { QTest::keyClick(&Window, Qt::Key_S, Qt::ControlModifier); }}});
    }
    EXPECT_EQ(Reporter.Messages, std::vector<std::string>());
    ASSERT_TRUE(std::filesystem::exists(Folder / "saved.json")) << "Ctrl+S saved nothing";
    EXPECT_FALSE(SavedHistory.empty()) << "saved after some generations";

    TMainWindow Resumed(minebots::World::LoadCheckpoint(Folder / "saved.json"), Reporter);
    EXPECT_EQ(Resumed.GetWorld().StateHash(), SavedHash);
    QTest::keyClicks(&Resumed, "f");
    // Waits for at least one value more than was saved; only then can the old values be compared
    // as the beginning of the new history.
    RunWindowUntil(Resumed, [&] { return Resumed.GetWorld().BestHistory().size() > SavedHistory.size(); });
    const std::span<const double> History = Resumed.GetWorld().BestHistory();
    ASSERT_GT(History.size(), SavedHistory.size()) << "the fast-mode curves go on from the saved ones";
    EXPECT_EQ(
        std::vector<double>(History.begin(), History.begin() + static_cast<std::ptrdiff_t>(SavedHistory.size())), SavedHistory);
}

TEST_F(CheckpointWindowTest, TheAutosaveHoldsAGenerationEnd)
{
    // The generation at which the run was left. The autosave may be older than that but cannot be
    // newer, so this is the upper bound for the saved generation.
    int32_t Generations = 0;
    {
        TMainWindow Window(NewWorld(4), Reporter);
        TCheckpointActions Actions(Window, Reporter, (Folder / "auto.json").string());
        Window.AfterUpdate = [&] { Actions.AfterUpdate(); };
        QTest::keyClicks(&Window, "f");
        RunWindowUntil(Window, [&] { return Window.GetWorld().Generation() >= 2; });
        Generations = Window.GetWorld().Generation();
    }
    const minebots::World Saved = minebots::World::LoadCheckpoint(Folder / "auto.json");
    // Frame 0 with a generation of at least 1 means the state was taken just after breeding, not
    // in the middle of a generation.
    EXPECT_EQ(Saved.Frame(), 0);
    EXPECT_GE(Saved.Generation(), 1);
    EXPECT_LE(Saved.Generation(), Generations);
}

TEST_F(CheckpointWindowTest, AFailedSaveIsShownAndTheRunGoesOn)
{
    TMainWindow Window(NewWorld(5), Reporter);
    TCheckpointActions Actions(Window, Reporter, "");
    // Nothing creates the folder "missing", so the file cannot be opened for writing.
    Actions.AskPath = [&] { return QString::fromStdString((Folder / "missing" / "saved.json").string()); };
    Actions.SaveAs();
    ASSERT_EQ(Reporter.Messages.size(), 1u);
    EXPECT_EQ(
        Reporter.Messages[0], "cannot write " + (Folder / "missing" / "saved.json").string() + ": No such file or directory");
    // An empty path is what a cancelled dialog returns. The message count stays at the one from
    // the failed save.
    Actions.AskPath = [] { return QString(); };
    Actions.SaveAs();
    EXPECT_EQ(Reporter.Messages.size(), 1u) << "a cancelled dialog saves nothing and says nothing";
}
