#include <QApplication>
#include <QTimer>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/checkpoint_actions.h"
#include "app/error_reporter.h"
#include "app/key_help.h"
#include "app/main_window.h"
#include "app/platform_start.h"
#include "app/window_title.h"
#include "cli/command_line.h"
#include "cli/frame_environment.h"
#include "cli/keeping_options.h"
#include "cli/qt_arguments.h"
#include "cli/run_settings.h"
#include "cli/stop_request.h"
#include "cli/watch.h"
#include "io/checkpoint/checkpoint.h"
#include "io/files/output_paths.h"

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
    std::optional<TCheckpointActions> Keeping;
    try {
        std::unique_ptr<TWorld> World;
        std::function<void(TController&)> Watch;
        if (!WatchPath.empty()) {
            TWatchedWorld Watched = WatchedWorld(WatchPath, LoadRunSettings(Options, ProgramName), Options, ProgramName);
            World = std::move(Watched.World);
            Watch = std::move(Watched.Watch);
        } else if (Keep.ResumePath.empty()) {
            // The settings first: the seed is printed only for a run that starts.
            const TParams Settings = LoadRunSettings(Options, ProgramName);
            InterfaceSettings(Settings).Validate();
            World = std::make_unique<TWorld>(Settings, RunSeed(Options, ProgramName), FrameOptionsFromEnvironment());
        } else {
            World = LoadCheckpoint(Keep.ResumePath, FrameOptionsFromEnvironment());
        }
        if (!Keep.CheckpointPath.empty()) {
            std::vector<TNamedPath> Inputs
                = {Keep.ResumePath.empty() ? SettingsInput(Options) : TNamedPath{"--resume", Keep.ResumePath}};
            if (Watch)
                Inputs.push_back({"--watch", WatchPath});
            CheckOutputPaths({{{"--checkpoint", Keep.CheckpointPath}, TOutputKind::WholeFile, "--resume"}}, Inputs);
        }
        Window = std::make_unique<TMainWindow>(std::move(World), Reporter, FrameOptionsFromEnvironment());
        Window->NewSeed = [] { return RunSeed({}, ProgramName); };
        Window->PrepareStart = Watch;
        Keeping.emplace(*Window, Reporter, Keep.CheckpointPath);
        Window->AfterUpdate = [&Keeping] { Keeping->AfterUpdate(); };
    } catch (const std::exception& Error) {
        Reporter.Report(Error.what());
        return ExitStatus::Failure;
    }
    Window->show();
    if (Inspector)
        Window->ToggleInspector();
    QTimer StopWatch;
    QObject::connect(&StopWatch, &QTimer::timeout, [&Window] {
        if (StopSignal())
            Window->close();
    });
    StopWatch.start(50);
    const int Status = QApplication::exec();
    if (const int Signal = StopSignal()) {
        std::cerr << ProgramName << ": stopped by " << SignalName(Signal) << " after generation "
                  << Window->GetWorld().Controller.Generations << '\n';
        return StopStatus(Signal);
    }
    return Status;
}
