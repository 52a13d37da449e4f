/*
 * Sorts a command line into Qt's arguments and the rest, in one pass that keeps the order within
 * each group. NameOf strips the dashes, and the list in which IsOneOf finds the name decides
 * whether the next argument goes along.
 */
#include "cli/qt_arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The options that QGuiApplication and QApplication read.
constexpr std::array<std::string_view, 12> WithValue = {"platform", "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon", "qwindowtitle", "display", "geometry", "style", "stylesheet", "session"};
constexpr std::array<std::string_view, 5> Flags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The name of an option written with one dash or two, or nothing.
std::string_view NameOf(std::string_view Argument)
{
    // Two dashes are tested first: "--style" also starts with one, and would otherwise become
    // "-style".
    if (Argument.starts_with("--"))
        return Argument.substr(2);
    if (Argument.starts_with('-'))
        return Argument.substr(1);
    return {};
}

bool IsOneOf(std::string_view Name, auto Names)
{
    return std::ranges::find(Names, Name) != Names.end();
}

}

TSplitArguments SplitQtArguments(const std::vector<std::string>& Arguments)
{
    TSplitArguments Result;
    for (size_t i = 0; i < Arguments.size(); ++i) {
        const std::string_view Name = NameOf(Arguments[i]);
        if (Name.starts_with("qmljsdebugger=") || IsOneOf(Name, Flags)) {
            Result.Qt.push_back(Arguments[i]);
        } else if (IsOneOf(Name, WithValue) && i + 1 < Arguments.size()) {
            Result.Qt.push_back(Arguments[i]);
            // The value is taken whatever it looks like, even with a leading dash, and ++i keeps
            // the loop from sorting it again.
            Result.Qt.push_back(Arguments[++i]);
        } else {
            // A Qt option that stands last without its value lands here too.
            Result.Own.push_back(Arguments[i]);
        }
    }
    return Result;
}
