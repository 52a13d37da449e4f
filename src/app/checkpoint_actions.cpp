/*
 * Keeps the window's run on disk, by request and by itself. AfterUpdate detects a restart by the
 * world's address and a finished generation by a changed count, then hands the world to the
 * autosave writer; SaveAs goes from AskPath straight to the world's own save. Both report
 * exceptions instead of letting them reach the event loop.
 */
#include "app/checkpoint_actions.h"

#include <QFileDialog>

TCheckpointActions::TCheckpointActions(TMainWindow& Window, TErrorReporter& Reporter, const std::string& AutosavePath)
    : FWindow(Window),
      FReporter(Reporter),
      FSave(QKeySequence::Save, &Window),
      FSavedWorld(&Window.GetWorld()),
      FSavedGenerations(Window.GetWorld().Generation())
{
    AskPath = [this] {
        return QFileDialog::getSaveFileName(&FWindow, "Save a checkpoint", "checkpoint.json", "Checkpoints (*.json)");
    };
    QObject::connect(&FSave, &QShortcut::activated, [this] { SaveAs(); });
    if (!AutosavePath.empty())
        FAutosave.emplace(AutosavePath);
}

void TCheckpointActions::AfterUpdate()
{
    const minebots::World& World = FWindow.GetWorld();
    // A run started again is saved from its first generation end on.
    if (&World != FSavedWorld) {
        FSavedWorld = &World;
        FSavedGenerations = World.Generation();
        if (FAutosave)
            FAutosave->ForgetRun();
    }
    // For a run resumed at generation 12, the count starts at 12, so nothing is written until it
    // reads 13.
    if (!FAutosave || World.Generation() == FSavedGenerations)
        return;
    FSavedGenerations = World.Generation();
    try {
        FAutosave->Save(World);
    } catch (const std::exception& Error) {
        // Said once; the run goes on without its autosave.
        FAutosave.reset();
        // The writer is already gone, so an update arriving while a message box is open returns
        // early.
        FReporter.Report(Error.what());
    }
}

void TCheckpointActions::SaveAs()
{
    const QString Path = AskPath();
    if (Path.isEmpty())
        return;
    try {
        // Asked for only after the dialog, whose event loop may have let the run move on.
        FWindow.GetWorld().SaveCheckpoint(Path.toStdString());
    } catch (const std::exception& Error) {
        FReporter.Report(Error.what());
    }
}
