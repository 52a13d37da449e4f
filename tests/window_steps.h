#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "app/main_window.h"

// One step of a window test: once Condition holds, Action runs, and the next step waits.
struct TWindowStep {
    std::function<bool()> Condition;
    std::function<void()> Action;
};

// Shows the window and runs its loop through the steps, each waiting for its condition, then
// closes it. The run loop holds the event loop, so the conditions are looked at from a timer
// inside it; a step whose condition is not met by a generous deadline fails the test.
inline void RunWindowThrough(TMainWindow& Window, const std::vector<TWindowStep>& Steps)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30 * MINEBOTS_SLOWDOWN);
    size_t Next = 0;
    QTimer Poll;
    Poll.setInterval(2);
    QObject::connect(&Poll, &QTimer::timeout, &Window, [&] {
        while (Next < Steps.size() && Steps[Next].Condition()) {
            Steps[Next].Action();
            ++Next;
        }
        if (Next == Steps.size() || std::chrono::steady_clock::now() > Deadline) {
            Poll.stop();
            Window.close();
        }
    });
    Poll.start();
    Window.show();
    while (Window.isVisible())
        QCoreApplication::processEvents();
    EXPECT_EQ(Next, Steps.size()) << "step " << Next << " waited in vain";
}

inline bool Always()
{
    return true;
}
