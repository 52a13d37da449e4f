#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/error_reporter.h"
#include "app/event_wait.h"
#include "app/inspector_window.h"
#include "app/overlays.h"
#include "app/timer.h"
#include "app/trails.h"
#include "minebots/live_recording.h"
#include "minebots/world.h"
#include "run_control/run_control.h"

// The application's name, and the title of its window, inspector and message boxes.
inline constexpr const char* WindowTitle = "Minebots v 1.0";

// The one window: it paces the simulation with the frame timer, shows each frame as large as
// the window allows, and takes the keys: F for fast mode, and those of the help.
class TMainWindow : public QWidget {
public:
    // Shows and runs Simulation, which it owns from now on; a run started again steps its frames with Options.
    TMainWindow(minebots::World Simulation, TErrorReporter& Reporter, const minebots::WorldOptions& Options = {});

    // The world shown; another one after the run has started again.
    const minebots::World& GetWorld() const { return *World; }
    // The picture as the world drew it, at the size the window shows it.
    const QImage& GetBackbuffer() const { return Backbuffer; }
    const TRunControl& GetRunControl() const { return Control; }
    bool HelpShown() const { return FHelp; }
    bool LegendShown() const { return FLegend; }
    bool TrailsShown() const { return FTrailsOn; }
    // The file that key V records into, while it records; empty otherwise.
    const std::string& RecordingName() const { return FRecordingName; }
    // Fast mode shows the fitness graph instead of the field and runs as fast as the machine allows.
    bool FastMode() const { return FFastMode; }
    // The error that ended the simulation, with the settings at fault; empty while it runs.
    const std::string& StoppedBy() const { return FError; }
    // What the window draws over the picture now: status, progress, help, legend, ring.
    TOverlays CurrentOverlays() const;
    // Where the window shows the field: the largest square that fits, centred.
    QRect FieldArea() const;
    // Opens the inspector beside the window, or closes it.
    void ToggleInspector();
    // Null until the inspector is first opened.
    const TInspectorWindow* Inspector() const { return FInspector.get(); }
    // Passes of the run loop so far; a pass ends by waiting for the next event or frame.
    int64_t LoopPasses() const { return FLoopPasses; }
    // Paints of the window so far.
    int64_t Paints() const { return FPaints; }
    // A new world from generation 0 with the same settings, watching the same network if the world
    // watches one: with the same seed, or with a new one.
    void StartAgain(bool SameSeed);
    // Called after every frame and generation end of the world.
    std::function<void()> AfterUpdate;
    // Where key R takes its new seed from; by default the clock.
    std::function<uint64_t()> NewSeed;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void GoTimerTimer();
    void RunLoop();
    void RunPass();
    void RunFastSlice();
    void Update();
    void WaitForNextPass();
    // Fast mode redraws only when the picture would change: a generation end or a toggle.
    bool PictureChanged() const;
    // Fast mode repaints no more often than the screen shows a new picture.
    bool DisplayFrameDue() const;
    double HintOpacity() const;
    void FadeHint();
    void ToggleHelp();
    void ToggleFastMode();
    void ToggleLegend();
    void ToggleTrails();
    void ToggleFullScreen();
    // V: every frame from now until V again, written to the working folder.
    void ToggleRecording();
    void PaintField(QPainter& Painter);
    bool InspectorOpen() const { return FInspector && FInspector->isVisible(); }
    std::optional<QPointF> SelectionRing() const;

    TErrorReporter& FReporter;
    minebots::WorldOptions FWorldOptions;
    QTimer GoTimer;
    // Declared so that they are freed timer first, then the world, then bitmap.
    QImage Backbuffer;
    std::unique_ptr<minebots::World> World;
    std::unique_ptr<TMSTimer> Timer;
    bool Finished = false;
    bool FRunning = false;
    int PaintedGenerations = -1;
    bool FFastMode = false;
    bool PaintedFastMode = false;
    TRunControl Control;
    TEventWait Wait;
    int64_t FLoopPasses = 0;
    int64_t FPaints = 0;
    QElapsedTimer FSincePaint;
    int64_t FPaintNanoseconds = 0; // of the last paint
    bool FHelp = false;
    bool FLegend = false;
    bool FTrailsOn = false;
    TTrails FTrails;
    std::optional<minebots::LiveRecording> FRecording;
    std::string FRecordingName;
    std::string FError;
    std::string FNotice;
    QElapsedTimer FSinceNotice;
    bool FHintDismissed = false;
    QElapsedTimer FSinceStart;
    QTimer FHintFade;
    // Freed before the world that it shows.
    std::unique_ptr<TInspectorWindow> FInspector;
};
