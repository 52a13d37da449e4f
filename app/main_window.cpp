/*
 * Runs the whole simulation inside one callback of a one-shot timer: a loop steps the controller,
 * repaints and pumps Qt's events itself until the window closes. Key and close events arrive
 * through that pumping, so they take effect between two steps. Painting records the generation and
 * mode it drew, and the loop compares against that record to skip redraws in fast mode.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include "app/picture.h"
#include "app/window_title.h"

TMainWindow::TMainWindow(std::unique_ptr<TWorld> Simulation, TErrorReporter& Reporter)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FReporter(Reporter)
{
    // paintEvent covers every pixel with Backbuffer, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The client area holds the whole field.
    setFixedSize(Simulation->Settings.WindowWidth, Simulation->Settings.WindowHeight);
    setWindowTitle(WindowTitle);
    Timer = std::make_unique<TMSTimer>(static_cast<double>(Simulation->Settings.iFramesPerSecond));
    Timer->Start();
    Backbuffer = QImage(width(), height(), QImage::Format_RGB32);
    // The move comes last because the lines above still read the settings through Simulation.
    World = std::move(Simulation);

    // Ticks once the application's loop has shown the window.
    GoTimer.setSingleShot(true);
    GoTimer.setInterval(1);
    connect(&GoTimer, &QTimer::timeout, this, &TMainWindow::GoTimerTimer);
    GoTimer.start();
}

void TMainWindow::GoTimerTimer()
{
    GoTimer.stop();
    // An error ends the simulation for good; the window stays open.
    try {
        RunLoop();
    } catch (const std::exception& Error) {
        FReporter.Report(Error.what());
    }
}

void TMainWindow::RunLoop()
{
    while (!Finished) {
        if (Timer->FrameDue() || World->Controller.FastMode) {
            World->Controller.Update();
            // repaint paints before it returns, unlike update, so the painted values are current
            // at the next comparison.
            if (!World->Controller.FastMode || PictureChanged())
                repaint();
        }
        // Runs on every pass, frame or not; without it closeEvent would never set Finished.
        QCoreApplication::processEvents();
    }
}

bool TMainWindow::PictureChanged() const
{
    return World->Controller.Generations != PaintedGenerations || World->Controller.FastMode != PaintedFastMode;
}

void TMainWindow::paintEvent(QPaintEvent*)
{
    try {
        PaintPicture(World->Controller, Backbuffer);
        PaintedGenerations = World->Controller.Generations;
        PaintedFastMode = World->Controller.FastMode;
        QPainter(this).drawImage(0, 0, Backbuffer);
    } catch (const std::exception& Error) {
        FReporter.Report(Error.what());
    }
}

void TMainWindow::keyPressEvent(QKeyEvent* Event)
{
    if (Event->text() == "F" || Event->text() == "f")
        World->Controller.ToggleFastMode();
}

void TMainWindow::closeEvent(QCloseEvent* Event)
{
    Finished = true;
    Event->accept();
}
