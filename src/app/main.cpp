/*
 * Starts the program, runs its window and turns the way it ended into an exit status. Arguments
 * are split into the program's own and Qt's; the first are parsed before a QApplication exists,
 * the second are rebuilt into an argv for it. A world is then watched, newly made or loaded from a
 * checkpoint, and moved into the window, whose updates drive the autosave. A timer carries stop
 * signals into the event loop.
 */
#include <QApplication>
#include <QTimer>

#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/checkpoint_actions.h"
#include "app/error_reporter.h"
#include "app/key_help.h"
#include "app/main_window.h"
#include "app/platform_start.h"
#include "cli/command_line.h"
#include "cli/frame_environment.h"
#include "cli/keeping_options.h"
#include "cli/qt_arguments.h"
#include "cli/run_settings.h"
#include "cli/stop_request.h"
#include "cli/watch.h"
#include "io/files/output_paths.h"
#include "minebots/world.h"

namespace {

const char* const ProgramName = "minebots";

}

int main(int argc, char** argv)
{
    // SIGINT and SIGTERM close the window, so that a checkpoint being written is finished, not left half made.
    StopOnSignals();
    // The command line is read before Qt starts, so --help and --version need no display.
    const TSplitArguments Arguments = SplitQtArguments(ArgumentsOf(argc, argv));
    TRunOptions Options;
    TCommandLine CommandLine(ProgramName,
        "Evolves a population of minesweepers in a window. Qt's own options, such as -platform NAME, go to Qt.", Options);
    bool Inspector = false;
    CommandLine.App().add_flag("--inspector", Inspector, "Open the inspector beside the window: the network of a sweeper, live");
    TKeepOptions Keep;
    AddResumeOptions(CommandLine, Keep);
    std::string WatchPath;
    AddWatchOption(CommandLine, WatchPath);
    CommandLine.App().footer("Keys of the window:\n" + KeyHelpText());
    if (const auto Status = CommandLine.Parse(Arguments.Own))
        return *Status;

    // QApplication keeps references to the count and the array, so these locals are declared
    // before it and outlive it. The array points into the strings, which must not change from here
    // on.
    std::vector<std::string> QtArguments = Arguments.Qt;
    QtArguments.insert(QtArguments.begin(), argc > 0 ? argv[0] : ProgramName);
    std::vector<char*> QtArgv;
    QtArgv.reserve(QtArguments.size() + 1);
    for (std::string& Argument : QtArguments)
        QtArgv.push_back(Argument.data());
    QtArgv.push_back(nullptr);
    int QtArgc = static_cast<int>(QtArguments.size());
    BeginPlatformStart(ProgramName);
    QApplication Application(QtArgc, QtArgv.data());
    EndPlatformStart();
    QApplication::setApplicationName(WindowTitle);

    TMessageBoxReporter Reporter;
    std::unique_ptr<TMainWindow> Window;
    // Declared after the window so that it is destroyed first: it holds a reference to the window
    // and a shortcut that is the window's child, which the window would otherwise try to delete
    // itself.
    std::optional<TCheckpointActions> Keeping;
    try {
        std::optional<minebots::World> World;
        if (!WatchPath.empty()) {
            const minebots::Settings Values = LoadInterfaceSettings(Options, ProgramName);
            const minebots::Network Watched = minebots::Network::Load(WatchPath);
            const minebots::WorldOptions Stepping = WorldOptionsFromEnvironment();
            // The seed last: it is printed only for a run that starts.
            World = minebots::World::Watching(Watched, Values, RunSeed(Options, ProgramName), Stepping);
        } else if (Keep.ResumePath.empty()) {
            // The settings first: the seed is printed only for a run that starts.
            const minebots::Settings Values = LoadInterfaceSettings(Options, ProgramName);
            Values.Validate();
            const minebots::WorldOptions Stepping = WorldOptionsFromEnvironment();
            World.emplace(Values, RunSeed(Options, ProgramName), Stepping);
        } else {
            // Neither settings nor a seed are read from the options here.
            World = minebots::World::LoadCheckpoint(Keep.ResumePath, WorldOptionsFromEnvironment());
        }
        if (!Keep.CheckpointPath.empty()) {
            std::vector<TNamedPath> Inputs
                = {Keep.ResumePath.empty() ? SettingsInput(Options) : TNamedPath{"--resume", Keep.ResumePath}};
            if (!WatchPath.empty())
                Inputs.push_back({"--watch", WatchPath});
            // Checked before the window exists, so a rejected path ends the program before any
            // generation has run.
            CheckOutputPaths({{{"--checkpoint", Keep.CheckpointPath}, TOutputKind::WholeFile, "--resume"}}, Inputs);
        }
        Window = std::make_unique<TMainWindow>(std::move(*World), Reporter, WorldOptionsFromEnvironment());
        Window->NewSeed = [] { return RunSeed({}, ProgramName); };
        Keeping.emplace(*Window, Reporter, Keep.CheckpointPath);
        // Set once Keeping holds a value, since the callback dereferences it unchecked.
        Window->AfterUpdate = [&Keeping] { Keeping->AfterUpdate(); };
    } catch (const std::exception& Error) {
        Reporter.Report(Error.what());
        return ExitStatus::Failure;
    }
    Window->show();
    if (Inspector)
        Window->ToggleInspector();
    // The signal is polled from the event loop, where closing a window is allowed; an idle loop
    // notices it within about 50 ms.
    QTimer StopWatch;
    QObject::connect(&StopWatch, &QTimer::timeout, [&Window] {
        if (StopSignal())
            Window->close();
    });
    StopWatch.start(50);
    const int Status = QApplication::exec();
    // A signal takes precedence over Qt's status, which alone would not tell a stop from an
    // ordinary close. The window is closed but still owned here, so its world can be read.
    if (const int Signal = StopSignal()) {
        std::cerr << ProgramName << ": stopped by " << SignalName(Signal) << " after generation "
                  << Window->GetWorld().Generation() << '\n';
        return StopStatus(Signal);
    }
    return Status;
}
