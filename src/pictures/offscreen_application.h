#pragma once

#include <QApplication>

// Qt on a platform that needs no display, for drawing pictures and charts. Qt Charts needs a
// QApplication, not only a QGuiApplication, and the main thread. Qt's notes on the environment
// (no runtime folder, no font cache) concern no picture and are dropped; its errors are one line.
class TOffscreenApplication {
public:
    TOffscreenApplication();
    TOffscreenApplication(const TOffscreenApplication&) = delete;
    TOffscreenApplication& operator=(const TOffscreenApplication&) = delete;

private:
    // The platform and the message handler are set before the application is made.
    static int& Offscreen(int& ArgumentCount);

    int FArgumentCount = 1;
    char FName[18] = "minebots-headless";
    char* FArguments[2] = {FName, nullptr};
    QApplication FApplication;
};
