#include "app/event_wait.h"

#include <QCoreApplication>

#include <thread>

TEventWait::TEventWait()
{
    FWake.setSingleShot(true);
    FWake.setTimerType(Qt::PreciseTimer);
}

void TEventWait::Poll()
{
    QCoreApplication::processEvents();
}

void TEventWait::For(std::chrono::nanoseconds Timeout)
{
    // The toolkit's timers count whole milliseconds; the rest is slept, too short to delay an event.
    const auto Milliseconds = std::chrono::floor<std::chrono::milliseconds>(Timeout);
    if (Milliseconds.count() == 0) {
        Poll();
        std::this_thread::sleep_for(Timeout);
        return;
    }
    FWake.start(Milliseconds);
    UntilEvent();
    FWake.stop();
}

void TEventWait::UntilEvent()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
