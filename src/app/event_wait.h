#pragma once

#include <QTimer>

#include <chrono>

// How the run loop hands the thread to the toolkit between frames: it waits for events
// instead of polling, so an idle window takes no processor time.
class TEventWait {
public:
    TEventWait();

    // Dispatches what is pending and returns at once.
    void Poll();
    // Dispatches events until one has been handled or Timeout has passed.
    void For(std::chrono::nanoseconds Timeout);
    // Dispatches events until one has been handled, however long that takes.
    void UntilEvent();

private:
    QTimer FWake;
};
