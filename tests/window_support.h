#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/error_reporter.h"
#include "app/main_window.h"
#include "minebots/world.h"

// Keeps the errors a window reports, instead of showing them.
class TCapturingReporter : public TErrorReporter {
public:
    void Report(const std::string& Message) override { Messages.push_back(Message); }
    std::vector<std::string> Messages;
};

// Every window test starts from the shipped settings, and keeps the errors its window reports.
class TWindowTest : public ::testing::Test {
protected:
    // A world of the settings as they stand.
    minebots::World NewWorld(uint64_t Seed = 1) const { return {Settings, Seed}; }
    // Changes one setting of the worlds made from now on.
    void Set(std::string_view Key, double Value) { Settings = Settings.With(Key, Value); }

    minebots::Settings Settings;
    TCapturingReporter Reporter;
};

// Calls After once each event of this type that Target gets has been handled.
class TEventWatcher : public QObject {
public:
    TEventWatcher(QObject& Target, QEvent::Type Type, std::function<void()> After) : FType(Type), FAfter(std::move(After))
    {
        Target.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == FType)
            QMetaObject::invokeMethod(this, FAfter, Qt::QueuedConnection);
        return false;
    }

private:
    QEvent::Type FType;
    std::function<void()> FAfter;
};

// Whether two pictures of the window agree within Area.
inline bool SameIn(const QImage& A, const QImage& B, const QRect& Area)
{
    return A.copy(Area) == B.copy(Area);
}

inline bool Always()
{
    return true;
}

// One step of a window test: after Quiet has passed (a time in which something must not happen) and
// once Condition holds, Action runs and the next step begins.
struct TWindowStep {
    std::function<bool()> Condition = Always;
    std::function<void()> Action = [] {};
    std::chrono::milliseconds Quiet{0};
};

// Shows the window and takes it through Steps, then closes it. Conditions are asked, once the window is
// exposed, after every frame, after every action, at the exposure, after every paint and whenever the window's loop is not
// running, never on a timer of their own: the test adds no passes to the loop and waits as long as a
// starved machine needs. The deadline only ends a test that would hang.
inline void RunWindowThrough(TMainWindow& Window, std::vector<TWindowStep> Steps)
{
    // Whatever is still queued when the test returns goes with these.
    QObject Context;
    QTimer Quiet;
    Quiet.setSingleShot(true);
    QTimer Deadline;
    Deadline.setSingleShot(true);
    size_t Current = 0;
    bool Waiting = false; // for the quiet time, or for the queued action
    std::function<void()> Begin;
    const auto Advance = [&] {
        // Until the platform shows the window, its repaints are put off: it would close showing an older frame.
        const bool Exposed = Window.windowHandle() && Window.windowHandle()->isExposed();
        if (!Exposed || Waiting || Current == Steps.size() || !Steps[Current].Condition())
            return;
        Waiting = true;
        // Between two passes of the loop, not inside a frame.
        QMetaObject::invokeMethod(&Context, [&] {
            Steps[Current].Action();
            ++Current;
            Begin();
        }, Qt::QueuedConnection);
    };
    Begin = [&] {
        Waiting = false;
        if (Current == Steps.size())
            Window.close();
        else if (Steps[Current].Quiet.count() > 0) {
            Waiting = true;
            Quiet.start(Steps[Current].Quiet);
        } else
            Advance();
    };
    QObject::connect(&Quiet, &QTimer::timeout, &Context, [&] {
        Waiting = false;
        Advance();
    });
    QObject::connect(&Deadline, &QTimer::timeout, &Context, [&] {
        ADD_FAILURE() << "the window never reached the end of step " << Current + 1;
        Window.close();
    });
    const std::function<void()> Before = Window.AfterUpdate;
    Window.AfterUpdate = [&] {
        if (Before)
            Before();
        Advance();
    };
    Deadline.start(std::chrono::seconds(30 * MINEBOTS_SLOWDOWN));
    Window.show();
    const TEventWatcher Exposure(*Window.windowHandle(), QEvent::Expose, Advance);
    // A paused window still paints, and what it paints may be what a step waits for.
    const TEventWatcher Paint(Window, QEvent::Paint, Advance);
    Begin();
    while (Window.isVisible()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Advance();
    }
    Window.AfterUpdate = Before;
}

// Shows the window and lets its run loop go until Done holds, then closes it.
inline void RunWindowUntil(TMainWindow& Window, std::function<bool()> Done)
{
    RunWindowThrough(Window, {{.Condition = std::move(Done)}});
}
