#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "app/error_reporter.h"
#include "app/timer.h"
#include "simulation/world.h"

// The one window: it paces the simulation with the frame timer, shows each
// frame, and toggles fast mode on F.
class TMainWindow : public QWidget {
public:
    // Shows and runs World, which it owns from now on.
    TMainWindow(std::unique_ptr<TWorld> Simulation, TErrorReporter& Reporter);

    const TController& GetController() const { return World->Controller; }
    const QImage& GetBackbuffer() const { return Backbuffer; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void GoTimerTimer();
    void RunLoop();
    // Fast mode redraws only when the picture would change: a generation end or a toggle.
    bool PictureChanged() const;

    TErrorReporter& FReporter;
    QTimer GoTimer;
    // Declared so that they are freed timer first, then the world with its controller, then bitmap.
    QImage Backbuffer;
    std::unique_ptr<TWorld> World;
    std::unique_ptr<TMSTimer> Timer;
    bool Finished = false;
    int PaintedGenerations = -1;
    bool PaintedFastMode = false;
};
