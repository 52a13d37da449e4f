#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/error_reporter.h"
#include "app/main_window.h"

// Keeps the errors a window reports, instead of showing them.
class TCapturingReporter : public TErrorReporter {
public:
    void Report(const std::string& Message) override { Messages.push_back(Message); }
    std::vector<std::string> Messages;
};

// Shows the window, lets its run loop go for a while, then closes it; a window that will not close fails.
inline void RunWindowFor(TMainWindow& Window, int Milliseconds)
{
    Window.show();
    QTimer::singleShot(Milliseconds, &Window, [&Window] { Window.close(); });
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds) + std::chrono::seconds(10);
    while (Window.isVisible()) {
        if (std::chrono::steady_clock::now() > Deadline) {
            ADD_FAILURE() << "the window did not close";
            Window.hide();
        }
        QCoreApplication::processEvents();
    }
}
