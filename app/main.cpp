/*
 * Loads the settings, builds the world and its window, then hands control to Qt's event loop. A
 * failure in either of the first two steps ends the process with code 1.
 */
#include <QApplication>

#include <iostream>
#include <memory>

#include "app/error_reporter.h"
#include "app/main_window.h"
#include "app/platform_start.h"
#include "app/window_title.h"
#include "foundation/params.h"
#include "foundation/random.h"

int main(int argc, char** argv)
{
    const uint64_t Seed = ClockSeed();
    TParams Settings;
    try {
        Settings = TParams::FromFile(DefaultParamsPath());
    } catch (const std::exception& Error) {
        // Goes to the console because no QApplication exists yet, and a message box needs one.
        std::cerr << Error.what() << '\n';
        return 1;
    }

    BeginPlatformStart("minebots");
    QApplication Application(argc, argv);
    EndPlatformStart();
    QApplication::setApplicationName(WindowTitle);
    TMessageBoxReporter Reporter;
    // Declared after Application, so it is destroyed first; Qt widgets must not outlive the
    // QApplication.
    std::unique_ptr<TMainWindow> Window;
    try {
        Window = std::make_unique<TMainWindow>(std::make_unique<TWorld>(Settings, Seed), Reporter);
    } catch (const std::exception& Error) {
        Reporter.Report(Error.what());
        return 1;
    }
    Window->show();
    return QApplication::exec();
}
