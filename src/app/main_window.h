#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/error_reporter.h"
#include "app/event_wait.h"
#include "app/inspector_window.h"
#include "app/run_control.h"
#include "app/timer.h"
#include "core/simulation/world.h"

// The one window: it paces the simulation with the frame timer, shows each
// frame, and takes the keys: F for fast mode, and those of the help.
class TMainWindow : public QWidget {
public:
    // Shows and runs World, which it owns from now on.
    TMainWindow(std::unique_ptr<TWorld> Simulation, TErrorReporter& Reporter);

    const TController& GetController() const { return World->Controller; }
    const TWorld& GetWorld() const { return *World; }
    const QImage& GetBackbuffer() const { return Backbuffer; }
    const TRunControl& GetRunControl() const { return Control; }
    bool HelpShown() const { return FHelp; }
    // Fast mode shows the fitness graph instead of the field and runs as fast as the machine allows.
    bool FastMode() const { return FFastMode; }
    // Opens the inspector beside the window, or closes it.
    void ToggleInspector();
    // Null until the inspector is first opened.
    const TInspectorWindow* Inspector() const { return FInspector.get(); }
    // Passes of the run loop so far; a pass ends by waiting for the next event or frame.
    int64_t LoopPasses() const { return FLoopPasses; }
    // Called after every frame and generation end of the controller.
    std::function<void()> AfterUpdate;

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
    double HintOpacity() const;
    void FadeHint();
    void ToggleHelp();
    bool InspectorOpen() const { return FInspector && FInspector->isVisible(); }
    std::optional<QPointF> SelectionRing() const;

    TErrorReporter& FReporter;
    QTimer GoTimer;
    // Declared so that they are freed timer first, then the world with its controller, then bitmap.
    QImage Backbuffer;
    std::unique_ptr<TWorld> World;
    std::unique_ptr<TMSTimer> Timer;
    bool Finished = false;
    int PaintedGenerations = -1;
    bool FFastMode = false;
    bool PaintedFastMode = false;
    TRunControl Control;
    TEventWait Wait;
    int64_t FLoopPasses = 0;
    bool FHelp = false;
    bool FHintDismissed = false;
    QElapsedTimer FSinceStart;
    QTimer FHintFade;
    // Freed before the world that it shows.
    std::unique_ptr<TInspectorWindow> FInspector;
};
