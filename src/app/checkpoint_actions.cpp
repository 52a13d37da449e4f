#include "app/checkpoint_actions.h"

#include <QFileDialog>
#include <QWidget>

#include "io/checkpoint/checkpoint.h"

TCheckpointActions::TCheckpointActions(
    QWidget& Window, const TWorld& World, TErrorReporter& Reporter, const std::string& AutosavePath)
    : FWindow(Window),
      FWorld(World),
      FReporter(Reporter),
      FSave(QKeySequence::Save, &Window),
      FSavedGenerations(World.Controller.Generations)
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
    if (!FAutosave || FWorld.Controller.Generations == FSavedGenerations)
        return;
    FSavedGenerations = FWorld.Controller.Generations;
    try {
        FAutosave->Save(FWorld);
    } catch (const std::exception& Error) {
        // Said once; the run goes on without its autosave.
        FAutosave.reset();
        FReporter.Report(Error.what());
    }
}

void TCheckpointActions::SaveAs()
{
    const QString Path = AskPath();
    if (Path.isEmpty())
        return;
    try {
        SaveCheckpoint(FWorld, Path.toStdString());
    } catch (const std::exception& Error) {
        FReporter.Report(Error.what());
    }
}
