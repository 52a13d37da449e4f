#include "app/error_reporter.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <iostream>

#include "app/main_window.h"

void TMessageBoxReporter::Report(const std::string& Message)
{
    std::cerr << "minebots: " << Message << '\n';
    const QString Platform = QGuiApplication::platformName();
    // A modal box on a platform without a screen would wait for ever.
    if (Platform != "offscreen" && Platform != "minimal")
        QMessageBox::critical(FParent, WindowTitle, QString::fromStdString(Message));
}
