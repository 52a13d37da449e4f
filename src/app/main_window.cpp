#include "app/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/overlays.h"
#include "app/window_title.h"
#include "inspector/selection.h"
#include "pictures/picture.h"

namespace {

constexpr QPoint ScreenPosition(192, 107);
// The start-up hint stays this long, then fades out over a second.
constexpr qint64 HintMilliseconds = 4000;
// Fast mode runs frames this long between two looks at the events.
constexpr std::chrono::milliseconds FastSlice(2);

}

TMainWindow::TMainWindow(std::unique_ptr<TWorld> Simulation, TErrorReporter& Reporter)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FReporter(Reporter)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The client area holds the whole field.
    setFixedSize(Simulation->Settings.WindowWidth, Simulation->Settings.WindowHeight);
    move(ScreenPosition);
    setWindowTitle(WindowTitle);
    Timer = std::make_unique<TMSTimer>(static_cast<double>(Simulation->Settings.iFramesPerSecond));
    Timer->Start();
    Backbuffer = QImage(width(), height(), QImage::Format_RGB32);
    World = std::move(Simulation);

    // Ticks once the application's loop has shown the window.
    GoTimer.setSingleShot(true);
    GoTimer.setInterval(1);
    connect(&GoTimer, &QTimer::timeout, this, &TMainWindow::GoTimerTimer);
    GoTimer.start();

    // A paused or fast run repaints seldom; the fading hint asks for its own paints.
    FSinceStart.start();
    FHintFade.setInterval(50);
    connect(&FHintFade, &QTimer::timeout, this, &TMainWindow::FadeHint);
    FHintFade.start();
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
        ++FLoopPasses;
        RunPass();
        WaitForNextPass();
    }
}

void TMainWindow::RunPass()
{
    const bool Fast = FFastMode;
    const bool Due = !Control.Paused() && Timer->FrameDue();
    const int Frames = Control.FramesThisPass(Due, Fast);
    if (Frames == 0)
        return;
    if (Fast && !Control.Paused()) {
        RunFastSlice();
        return;
    }
    for (int i = 0; i < Frames; ++i)
        Update();
    if (!Fast || PictureChanged())
        repaint();
}

void TMainWindow::RunFastSlice()
{
    // Looking at the events after every frame would cost a good part of the frame rate.
    const auto End = std::chrono::steady_clock::now() + FastSlice;
    do {
        Update();
        if (PictureChanged())
            repaint();
    } while (std::chrono::steady_clock::now() < End);
}

void TMainWindow::Update()
{
    World->Controller.Update();
    if (AfterUpdate)
        AfterUpdate();
}

void TMainWindow::WaitForNextPass()
{
    if (Control.Paused())
        Wait.UntilEvent();
    else if (FFastMode)
        Wait.Poll();
    else
        Wait.For(std::chrono::ceil<std::chrono::nanoseconds>(std::chrono::duration<double>(
            static_cast<double>(Timer->TicksToNextFrame()) / static_cast<double>(Timer->Frequency))));
}

bool TMainWindow::PictureChanged() const
{
    return World->Controller.Generations != PaintedGenerations || FFastMode != PaintedFastMode;
}

double TMainWindow::HintOpacity() const
{
    if (FHintDismissed)
        return 0;
    const qint64 Elapsed = FSinceStart.elapsed();
    return std::clamp(1 - static_cast<double>(Elapsed - HintMilliseconds) / 1000, 0.0, 1.0);
}

void TMainWindow::FadeHint()
{
    if (FSinceStart.elapsed() > HintMilliseconds)
        update();
    if (HintOpacity() == 0)
        FHintFade.stop();
}

void TMainWindow::paintEvent(QPaintEvent*)
{
    try {
        PaintPicture(World->Controller, FFastMode ? TView::Graph : TView::Field, Backbuffer);
        PaintedGenerations = World->Controller.Generations;
        PaintedFastMode = FFastMode;
        QPainter Painter(this);
        Painter.drawImage(0, 0, Backbuffer);
        PaintOverlays(Painter, {Control.Status(FFastMode), HintOpacity(), FHelp, SelectionRing()}, size());
        if (InspectorOpen())
            FInspector->ShowFrame(FFastMode);
    } catch (const std::exception& Error) {
        FReporter.Report(Error.what());
    }
}

void TMainWindow::keyPressEvent(QKeyEvent* Event)
{
    const QString Text = Event->text().toUpper();
    const int Key = Event->key();
    if (Text == "F")
        FFastMode = !FFastMode;
    else if (Key == Qt::Key_Space)
        Control.TogglePause();
    else if (Key == Qt::Key_Right)
        Control.Step();
    else if (Text == "+")
        Control.Faster();
    else if (Text == "-")
        Control.Slower();
    else if (Text == "H" || Key == Qt::Key_F1)
        ToggleHelp();
    else if (Text == "I")
        ToggleInspector();
    else
        return;
    // A paused run shows the change too.
    update();
}

void TMainWindow::ToggleHelp()
{
    FHelp = !FHelp;
    FHintDismissed = true; // it has done its job
}

void TMainWindow::ToggleInspector()
{
    if (InspectorOpen()) {
        FInspector->close();
        return;
    }
    if (!FInspector) {
        FInspector = std::make_unique<TInspectorWindow>(*World);
        FInspector->OnClosed = [this] { update(); }; // takes the ring away
    }
    FInspector->move(frameGeometry().topRight() + QPoint(10, 0));
    FInspector->show();
    update();
}

void TMainWindow::mousePressEvent(QMouseEvent* Event)
{
    // Fast mode shows the graph, not the sweepers.
    if (!InspectorOpen() || FFastMode)
        return;
    FInspector->Select(NearestSweeper(World->Controller, Event->position().x(), Event->position().y()));
    update();
}

std::optional<QPointF> TMainWindow::SelectionRing() const
{
    // The field has no sweepers to point at in fast mode.
    if (!InspectorOpen() || FFastMode)
        return std::nullopt;
    const TSVector2D& Position = World->Controller.Sweepers[static_cast<size_t>(FInspector->Selected())].Position;
    return QPointF(Position.X, Position.Y);
}

void TMainWindow::closeEvent(QCloseEvent* Event)
{
    Finished = true;
    if (FInspector)
        FInspector->close();
    Event->accept();
}
