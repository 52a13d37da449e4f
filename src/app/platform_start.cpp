/*
 * Routes Qt's messages through a handler that keeps the most telling platform note and, on a fatal
 * message, prints one line and exits. The calls come in pairs: BeginPlatformStart saves the
 * previous handler, which EndPlatformStart reinstalls.
 */
#include "app/platform_start.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

const char* Program = "";
QtMessageHandler QtHandler = nullptr;
std::string Note; // Qt's note that names the cause, as "could not connect to display :1"

std::string Cause(const QString& Fatal)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return "no display (DISPLAY is not set); QT_QPA_PLATFORM=offscreen runs the program without one";
    if (!Note.empty())
        return Note;
    return Fatal.simplified().section('.', 0, 0).toStdString();
}

void HoldBack(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Type != QtFatalMsg) {
        const bool OnThePlatform = Context.category && QByteArray(Context.category).startsWith("qt.qpa");
        // The first platform note is kept, and a later one replaces it only if it mentions a
        // display.
        if (OnThePlatform && (Note.empty() || Message.contains("display")))
            Note = Message.simplified().toStdString();
        return;
    }
    std::cerr << Program << ": cannot open a window: " << Cause(Message) << '\n';
    // Ends the process here, without destructors or exit handlers; returning would let Qt abort.
    std::_Exit(1);
}

}

void BeginPlatformStart(const char* ProgramName)
{
    Program = ProgramName;
    QtHandler = qInstallMessageHandler(&HoldBack);
}

void EndPlatformStart()
{
    qInstallMessageHandler(QtHandler);
}
