#include "app/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <utility>

#include "inspector/selection.h"
#include "io/files/whole_file.h"
#include "minebots/errors.h"
#include "pictures/qt_picture.h"

namespace {

constexpr QPoint ScreenPosition(192, 107);
// The start-up hint stays this long, then fades out over a second.
constexpr qint64 HintMilliseconds = 4000;
// Fast mode runs frames this long between two looks at the events.
constexpr std::chrono::milliseconds FastSlice(5);
constexpr int FramesBetweenLooksAtTheClock = 8;
// Fast mode spends at most about this share of its time on paints.
constexpr double FastPaintShare = 0.02;
// News such as a run started again stays this long in the status.
constexpr qint64 NoticeMilliseconds = 4000;
// Smaller, the texts of the picture would be too small to read.
constexpr QSize SmallestWindow(200, 200);
const QColor Surround(60, 60, 60);

QSize FieldSize(const minebots::World& World)
{
    return {World.FieldWidth(), World.FieldHeight()};
}

std::vector<QPointF> SweeperPlaces(const minebots::World& World)
{
    const minebots::StridedView X = World.PositionsX();
    const minebots::StridedView Y = World.PositionsY();
    std::vector<QPointF> Places;
    Places.reserve(X.Count);
    for (size_t i = 0; i < X.Count; ++i)
        Places.emplace_back(X[i], Y[i]);
    return Places;
}

}

TMainWindow::TMainWindow(minebots::World Simulation, TErrorReporter& Reporter, const minebots::WorldOptions& Options)
    : QWidget(nullptr, Qt::Window), FReporter(Reporter), FWorldOptions(Options)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // It opens with a client area of the whole field; larger, it shows the field larger.
    resize(FieldSize(Simulation));
    setMinimumSize(SmallestWindow);
    move(ScreenPosition);
    setWindowTitle(WindowTitle);
    Timer = std::make_unique<TMSTimer>(static_cast<double>(Simulation.GetSettings().GetInteger("iFramesPerSecond")));
    Timer->Start();
    World = std::make_unique<minebots::World>(std::move(Simulation));
    Backbuffer = QImage(FieldArea().size(), QImage::Format_RGB32);
    NewSeed = [] { return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()); };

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

QRect TMainWindow::FieldArea() const
{
    const QSize Fitted = FieldSize(*World).scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - Fitted.width()) / 2, (height() - Fitted.height()) / 2), Fitted);
}

void TMainWindow::GoTimerTimer()
{
    GoTimer.stop();
    // An error ends the simulation until it is started again; the window stays open.
    FRunning = true;
    try {
        RunLoop();
    } catch (const std::exception& Error) {
        const auto* Simulation = dynamic_cast<const minebots::Error*>(&Error);
        const std::optional<minebots::SettingsError> Named = Simulation ? World->SettingsAtFault(*Simulation) : std::nullopt;
        FError = Named ? Named->what() : Error.what();
        update();
        FReporter.Report(FError);
    }
    FRunning = false;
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
    // A frame takes microseconds: the clock is read every few frames, not after each.
    const auto End = std::chrono::steady_clock::now() + FastSlice;
    do {
        for (int i = 0; i < FramesBetweenLooksAtTheClock; ++i)
            Update();
        if (PictureChanged() && DisplayFrameDue())
            repaint();
    } while (std::chrono::steady_clock::now() < End);
}

void TMainWindow::Update()
{
    World->Step();
    if (FTrailsOn && !FFastMode)
        FTrails.Record(World->Generation(), SweeperPlaces(*World));
    if (FRecording)
        FRecording->Frame(*World);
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
    return World->Generation() != PaintedGenerations || FFastMode != PaintedFastMode;
}

bool TMainWindow::DisplayFrameDue() const
{
    const QScreen* Shown = screen();
    const double Rate = Shown && Shown->refreshRate() > 0 ? Shown->refreshRate() : 60;
    // A long run's graph takes long to paint: painting keeps to a small share of the time.
    const double Interval = std::max(1e9 / Rate, static_cast<double>(FPaintNanoseconds) / FastPaintShare);
    return !FSincePaint.isValid() || static_cast<double>(FSincePaint.nsecsElapsed()) >= Interval;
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
    ++FPaints;
    FSincePaint.start();
    try {
        QPainter Painter(this);
        PaintField(Painter);
        if (InspectorOpen())
            FInspector->ShowFrame(FFastMode);
    } catch (const std::exception& Error) {
        FReporter.Report(Error.what());
    }
    FPaintNanoseconds = FSincePaint.nsecsElapsed();
}

void TMainWindow::PaintField(QPainter& Painter)
{
    const QRect Field = FieldArea();
    const QSize Shown = FieldSize(*World);
    if (Backbuffer.size() != Field.size())
        Backbuffer = QImage(Field.size(), QImage::Format_RGB32);
    PaintPicture(*World, FFastMode ? minebots::View::Graph : minebots::View::Field, Backbuffer);
    PaintedGenerations = World->Generation();
    PaintedFastMode = FFastMode;
    for (const QRect& Beside : QRegion(rect()).subtracted(Field))
        Painter.fillRect(Beside, Surround);
    Painter.drawImage(Field.topLeft(), Backbuffer);
    // The rest is drawn in field coordinates, as large as the field.
    Painter.translate(Field.topLeft());
    Painter.scale(static_cast<double>(Field.width()) / Shown.width(), static_cast<double>(Field.height()) / Shown.height());
    if (FTrailsOn && !FFastMode)
        FTrails.Paint(Painter, World->Generation(), Shown, static_cast<int32_t>(World->EliteCount()));
    PaintOverlays(Painter, CurrentOverlays(), Shown);
}

TOverlays TMainWindow::CurrentOverlays() const
{
    const int32_t Frames = World->GetSettings().GetInteger("iNumTicks");
    TOverlays Overlays;
    Overlays.Status = FError.empty() ? Control.Status(FFastMode) : "Stopped by an error";
    Overlays.Progress = "frame " + std::to_string(World->Frame()) + " / " + std::to_string(Frames);
    Overlays.Fraction = Frames > 0 ? static_cast<double>(World->Frame()) / Frames : 0;
    Overlays.Error = FError;
    if (FRecording)
        Overlays.Notice = "recording " + FRecordingName + ", frame " + std::to_string(FRecording->FrameCount());
    else if (FSinceNotice.isValid() && FSinceNotice.elapsed() < NoticeMilliseconds)
        Overlays.Notice = FNotice;
    Overlays.HintOpacity = HintOpacity();
    Overlays.Help = FHelp;
    Overlays.Legend = FLegend;
    Overlays.Graph = FFastMode;
    Overlays.Scale = {World->Generation(), World->BestFitness()};
    Overlays.Ring = SelectionRing();
    return Overlays;
}

void TMainWindow::keyPressEvent(QKeyEvent* Event)
{
    const QString Text = Event->text().toUpper();
    const int Key = Event->key();
    if (Text == "F")
        ToggleFastMode();
    else if (Text == "T")
        ToggleTrails();
    else if (Text == "L")
        ToggleLegend();
    else if (Key == Qt::Key_R && !(Event->modifiers() & Qt::ControlModifier))
        StartAgain(Event->modifiers() & Qt::ShiftModifier);
    else if (Key == Qt::Key_F11)
        ToggleFullScreen();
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
    else if (Text == "V")
        ToggleRecording();
    else
        return;
    // A paused run shows the change too.
    update();
}

void TMainWindow::ToggleFastMode()
{
    FFastMode = !FFastMode;
    // Fast mode records no trail: one drawn on would jump.
    FTrails.Clear();
}

void TMainWindow::ToggleLegend()
{
    FLegend = !FLegend;
    FHintDismissed = true; // it would cover the legend
}

void TMainWindow::ToggleTrails()
{
    FTrailsOn = !FTrailsOn;
    FTrails.Clear();
}

void TMainWindow::ToggleRecording()
{
    if (!FRecording) {
        FRecordingName = "minebots-" + std::to_string(World->Seed()) + "-" + std::to_string(World->Generation()) + ".gif";
        FRecording.emplace(*World);
        return;
    }
    const int32_t Frames = FRecording->FrameCount();
    const std::string Name = std::exchange(FRecordingName, {});
    const std::string Gif = FRecording->Finish();
    FRecording.reset();
    try {
        WriteWholeFile(Name, Gif);
        FNotice = "recorded " + std::to_string(Frames) + " frames in " + Name;
    } catch (const std::exception& Error) {
        FNotice = "not recorded: " + std::string(Error.what());
        FReporter.Report(Error.what());
    }
    FSinceNotice.start();
    QTimer::singleShot(NoticeMilliseconds + 50, this, [this] { update(); });
}

void TMainWindow::ToggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void TMainWindow::StartAgain(bool SameSeed)
{
    std::unique_ptr<minebots::World> Fresh;
    try {
        Fresh = std::make_unique<minebots::World>(World->StartedAgain(SameSeed ? World->Seed() : NewSeed(), FWorldOptions));
    } catch (const std::exception& Error) {
        FReporter.Report(Error.what());
        return;
    }
    // The inspector shows the old world: it goes first, and comes back for the new one.
    const bool Inspecting = InspectorOpen();
    if (FInspector) {
        FInspector->OnClosed = nullptr;
        FInspector->close();
        FInspector.reset();
    }
    if (FRecording)
        ToggleRecording(); // the recording ends with the old world
    World = std::move(Fresh);
    FError.clear();
    FTrails.Clear();
    Timer->Start();
    FNotice = std::string(SameSeed ? "started again, same seed " : "started again, new seed ") + std::to_string(World->Seed());
    FSinceNotice.start();
    QTimer::singleShot(NoticeMilliseconds + 50, this, [this] { update(); });
    if (Inspecting)
        ToggleInspector();
    // After an error the run loop has ended.
    if (!FRunning)
        GoTimer.start();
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
    FInspector->ShowBeside(frameGeometry());
    update();
}

void TMainWindow::mousePressEvent(QMouseEvent* Event)
{
    // Fast mode shows the graph, not the sweepers.
    if (!InspectorOpen() || FFastMode)
        return;
    const QRectF Field = FieldArea();
    const QPointF At = (Event->position() - Field.topLeft()) * (World->FieldWidth() / Field.width());
    FInspector->Select(NearestSweeper(*World, At.x(), At.y()));
    update();
}

std::optional<QPointF> TMainWindow::SelectionRing() const
{
    // The field has no sweepers to point at in fast mode.
    if (!InspectorOpen() || FFastMode)
        return std::nullopt;
    const auto Selected = static_cast<size_t>(FInspector->Selected());
    return QPointF(World->PositionsX()[Selected], World->PositionsY()[Selected]);
}

void TMainWindow::closeEvent(QCloseEvent* Event)
{
    Finished = true;
    if (FRecording)
        ToggleRecording();
    if (FInspector)
        FInspector->close();
    Event->accept();
}
