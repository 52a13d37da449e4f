// The window keeps its run: Ctrl+S through the save dialog, the autosave, and opening a saved run.
#include <QTest>

#include "app/checkpoint_actions.h"
#include "core/simulation/state_hash.h"
#include "io/checkpoint/checkpoint.h"
#include "process.h"
#include "support.h"
#include "window_support.h"

namespace {

class CheckpointWindowTest : public TSeededTest {
protected:
    // Generations of 20 ticks are short enough for fast mode to finish some within the fraction of
    // a second that these windows run.
    CheckpointWindowTest() { Settings.iNumTicks = 20; }

    TCapturingReporter Reporter;
    TTemporaryDirectory Folder;
};

}

// Saved in the middle of a run, in fast mode; opened again, the window goes on from that state with the whole history.
TEST_F(CheckpointWindowTest, ControlSSavesAndTheSavedRunOpensAgain)
{
    uint64_t SavedHash = 0;
    std::vector<double> SavedHistory;
    {
        TMainWindow Window(std::make_unique<TWorld>(Settings, 3), Reporter);
        TCheckpointActions Actions(Window, Reporter, "");
        Window.AfterUpdate = [&] { Actions.AfterUpdate(); };
        // Takes the place of the dialog and notes the state at the moment the path is asked for.
        // The hash check below therefore holds only if no frame runs between the question and the
        // save.
        Actions.AskPath = [&] {
            SavedHash = StateHash(Window.GetWorld());
            // Copied out, because Values() is a view of a history that keeps growing while the
            // window runs.
            SavedHistory.assign(
                Window.GetController().BestHistory.Values().begin(), Window.GetController().BestHistory.Values().end());
            return QString::fromStdString((Folder / "saved.json").string());
        };
        QTest::keyClicks(&Window, "f");
        // Fires halfway through the 300 ms, so some generations lie behind the save and the run
        // has time to go on after it. With Window as its context, the timer cannot fire once the
        // window is gone.
        QTimer::singleShot(150, &Window, [&Window] { QTest::keyClick(&Window, Qt::Key_S, Qt::ControlModifier); });
        Window.activateWindow();
        RunWindowFor(Window, 300);
    }
    EXPECT_EQ(Reporter.Messages, std::vector<std::string>());
    ASSERT_TRUE(std::filesystem::exists(Folder / "saved.json")) << "Ctrl+S saved nothing";
    EXPECT_FALSE(SavedHistory.empty()) << "saved after some generations";

    TMainWindow Resumed(LoadCheckpoint(Folder / "saved.json"), Reporter);
    EXPECT_EQ(StateHash(Resumed.GetWorld()), SavedHash);
    QTest::keyClicks(&Resumed, "f");
    RunWindowFor(Resumed, 100);
    const std::span<const double> History = Resumed.GetController().BestHistory.Values();
    ASSERT_GT(History.size(), SavedHistory.size()) << "the fast-mode curves go on from the saved ones";
    // The longer history must begin with exactly the saved values; a run started afresh could pass
    // the size check but not this one.
    EXPECT_EQ(
        std::vector<double>(History.begin(), History.begin() + static_cast<std::ptrdiff_t>(SavedHistory.size())), SavedHistory);
}

TEST_F(CheckpointWindowTest, TheAutosaveHoldsAGenerationEnd)
{
    int32_t Generations = 0;
    {
        TMainWindow Window(std::make_unique<TWorld>(Settings, 4), Reporter);
        TCheckpointActions Actions(Window, Reporter, (Folder / "auto.json").string());
        Window.AfterUpdate = [&] { Actions.AfterUpdate(); };
        QTest::keyClicks(&Window, "f");
        RunWindowFor(Window, 200);
        // Read after the last frame, so it is an upper bound: the file may hold an earlier
        // generation than the one the window reached.
        Generations = Window.GetController().Generations;
    }
    const std::unique_ptr<TWorld> Saved = LoadCheckpoint(Folder / "auto.json");
    // Ticks is 0 right after breeding, so any other value would mean a save in the middle of a
    // generation.
    EXPECT_EQ(Saved->Controller.Ticks, 0);
    EXPECT_GE(Saved->Controller.Generations, 1);
    EXPECT_LE(Saved->Controller.Generations, Generations);
}

TEST_F(CheckpointWindowTest, AFailedSaveIsShownAndTheRunGoesOn)
{
    TMainWindow Window(std::make_unique<TWorld>(Settings, 5), Reporter);
    TCheckpointActions Actions(Window, Reporter, "");
    // The folder "missing" is never created, so opening the file fails with the system's own
    // reason.
    Actions.AskPath = [&] { return QString::fromStdString((Folder / "missing" / "saved.json").string()); };
    Actions.SaveAs();
    ASSERT_EQ(Reporter.Messages.size(), 1u);
    EXPECT_EQ(
        Reporter.Messages[0], "cannot write " + (Folder / "missing" / "saved.json").string() + ": No such file or directory");
    // Qt's save dialog returns an empty string when it is cancelled.
    Actions.AskPath = [] { return QString(); };
    Actions.SaveAs();
    EXPECT_EQ(Reporter.Messages.size(), 1u) << "a cancelled dialog saves nothing and says nothing";
}
