#pragma once

#include <QShortcut>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "app/error_reporter.h"
#include "app/main_window.h"
#include "minebots/keeping.h"

// Keeping the window's run: Ctrl+S (the desktop's Save) writes a checkpoint to a file chosen
// in a save dialog, and a given autosave file takes a checkpoint at every generation end.
class TCheckpointActions {
public:
    // AutosavePath empty: no autosave. Window must outlive the actions; they keep the run it shows,
    // also after it has started again.
    TCheckpointActions(TMainWindow& Window, TErrorReporter& Reporter, const std::string& AutosavePath);

    // Called after every frame and generation end of the world.
    void AfterUpdate();
    // The save dialog and the checkpoint it asks for; also what Ctrl+S does.
    void SaveAs();

    // Where SaveAs saves: by default the answer of a save dialog; empty for none.
    std::function<QString()> AskPath;

private:
    TMainWindow& FWindow;
    TErrorReporter& FReporter;
    QShortcut FSave;
    std::optional<minebots::CheckpointWriter> FAutosave;
    const minebots::World* FSavedWorld;
    int32_t FSavedGenerations;
};
