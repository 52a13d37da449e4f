/*
 * Makes a QApplication that draws without a display and prints only Qt's errors.
 */
#include "pictures/offscreen_application.h"

#include <cstdlib>
#include <iostream>

namespace {

void ReportQtErrors(QtMsgType Type, const QMessageLogContext&, const QString& Message)
{
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        std::cerr << "minebots-headless: " << Message.simplified().toStdString() << '\n';
    if (Type == QtFatalMsg)
        std::_Exit(1); // instead of Qt's abort, which would dump core
}

}

TOffscreenApplication::TOffscreenApplication() : FApplication(Offscreen(FArgumentCount), FArguments)
{
}

// Runs inside FApplication's initialiser, the last moment before Qt picks its platform.
// QApplication keeps the count by reference, so the member itself is returned.
int& TOffscreenApplication::Offscreen(int& ArgumentCount)
{
    qInstallMessageHandler(&ReportQtErrors);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return ArgumentCount;
}
