/*
 * Runs a program as a child process for a test and collects its status and output within a
 * deadline. The TRunningProgram constructor prepares arguments, environment and capture paths,
 * then forks, and StartChild applies limits and redirections before it replaces the child's image.
 * Ended polls without blocking and stores the result in FStatus, which stays negative until the
 * child is reaped and which Signal, Wait and the destructor rely on. Wait reads the capture files
 * once the child has ended, while their temporary directory still exists.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

TTemporaryDirectory::TTemporaryDirectory()
{
    // mkdtemp overwrites the six X's in place, so it needs this writable string, which then holds
    // the real path.
    std::string Template = (std::filesystem::temp_directory_path() / "minebots-test-XXXXXX").string();
    if (!mkdtemp(Template.data()))
        throw std::runtime_error("cannot make a temporary directory");
    FPath = Template;
}

TTemporaryDirectory::~TTemporaryDirectory()
{
    // With an error code a failed removal is reported there, not thrown out of the destructor.
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
}

namespace {

// Between fork and exec: only calls that are safe there.
[[noreturn]] void StartChild(const TProgramSetup& Setup, std::vector<char*>& Argv, std::vector<char*>& Envp,
    const std::string& OutputPath, const std::string& ErrorsPath)
{
    // A group of its own lets kill(-FChild) reach the program's descendants in that group as well.
    setpgid(0, 0);
#ifndef MINEBOTS_SANITIZED
    if (Setup.MemoryLimitMegabytes > 0) {
        const auto Bytes = static_cast<rlim_t>(Setup.MemoryLimitMegabytes) * 1024 * 1024;
        const rlimit Limit{Bytes, Bytes};
        setrlimit(RLIMIT_AS, &Limit);
    }
#endif
    const rlimit FileSize{static_cast<rlim_t>(Setup.FileSizeLimit), static_cast<rlim_t>(Setup.FileSizeLimit)};
    if (Setup.FileSizeLimit > 0 && setrlimit(RLIMIT_FSIZE, &FileSize) != 0)
        _exit(126);
    if (!Setup.WorkingDirectory.empty() && chdir(Setup.WorkingDirectory.c_str()) != 0)
        _exit(126);
    // Reads from standard input meet end of file at once, so the program cannot block on the
    // terminal.
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(open(ErrorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    if (Setup.CloseOutput)
        close(STDOUT_FILENO);
    else
        dup2(open(OutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    // execve returns only on failure. Status 127 then means the program could not be started,
    // while 126 means its setup failed.
    execve(Argv[0], Argv.data(), Envp.data());
    _exit(127);
}

// How long the program's most held-back thread has waited, runnable, for a CPU (0 where the kernel does not say).
std::chrono::nanoseconds KeptWaiting(pid_t Program)
{
    long long Most = 0;
    std::error_code Error;
    // With an error code, a process directory that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& Thread : std::filesystem::directory_iterator("/proc/" + std::to_string(Program) + "/task", Error)) {
        std::ifstream Stat(Thread.path() / "schedstat");
        long long Running = 0;
        long long Waiting = 0;
        // The second number in schedstat is the time spent runnable but not running, in
        // nanoseconds.
        if (Stat >> Running >> Waiting)
            Most = std::max(Most, Waiting);
    }
    return std::chrono::nanoseconds(Most);
}

}

// This process's environment on Qt's offscreen platform, with the changes made.
std::vector<std::string> EnvironmentOf(const TProgramSetup& Setup)
{
    std::vector<std::string> Result;
    if (!Setup.ClearEnvironment)
        Result.emplace_back("QT_QPA_PLATFORM=offscreen");
    // Without an '=' find gives npos and substr keeps the whole text, so a bare "NAME" compares
    // equal to "NAME=VALUE".
    const auto NameOf = [](const std::string& Variable) { return Variable.substr(0, Variable.find('=')); };
    for (char** Variable = environ; *Variable && !Setup.ClearEnvironment; ++Variable)
        if (NameOf(*Variable) != "QT_QPA_PLATFORM")
            Result.emplace_back(*Variable);
    std::vector<std::string> Changes = Setup.Environment;
#ifdef MINEBOTS_SANITIZED
    if (Setup.MemoryLimitMegabytes > 0) {
        const char* Given = std::getenv("ASAN_OPTIONS");
        Changes.push_back(std::string("ASAN_OPTIONS=") + (Given ? Given : "")
            + ":malloc_limit_mb=" + std::to_string(Setup.MemoryLimitMegabytes));
    }
#endif
    // Changes apply in order, so the last one for a name wins. "DISPLAY" only erases the variable,
    // while "DISPLAY=:1" erases it and adds the new value.
    for (const std::string& Change : Changes) {
        std::erase_if(Result, [&](const std::string& Variable) { return NameOf(Variable) == NameOf(Change); });
        if (Change.find('=') != std::string::npos)
            Result.push_back(Change);
    }
    return Result;
}

TRunningProgram::TRunningProgram(const std::vector<std::string>& Arguments, TProgramSetup Setup)
    : FSetup(std::move(Setup)), FStarted(std::chrono::steady_clock::now()), FDeadline(FStarted + FSetup.Deadline)
{
    // Argv and Envp point into Arguments and Environment, which must stay alive and unchanged
    // until the fork. Building them here keeps allocation out of the child.
    std::vector<char*> Argv;
    for (const std::string& Argument : Arguments) {
        Argv.push_back(const_cast<char*>(Argument.c_str()));
        FCommand += Argument + " ";
    }
    Argv.push_back(nullptr);
    const std::string OutputPath = FSetup.Output.empty() ? (FCapture / "stdout").string() : FSetup.Output.string();
    const std::string ErrorsPath = FCapture / "stderr";
    std::vector<std::string> Environment = EnvironmentOf(FSetup);
    std::vector<char*> Envp;
    for (std::string& Variable : Environment)
        Envp.push_back(Variable.data());
    Envp.push_back(nullptr);
    FChild = fork();
    if (FChild == 0)
        StartChild(FSetup, Argv, Envp, OutputPath, ErrorsPath);
    // Parent and child both set the group, so it exists before either goes on, whichever runs
    // first.
    setpgid(FChild, FChild);
}

TRunningProgram::~TRunningProgram()
{
    // A negative FStatus means the child has not been reaped, so its process ID cannot yet belong
    // to another process.
    if (FChild > 0 && FStatus < 0) {
        kill(-FChild, SIGKILL);
        waitpid(FChild, nullptr, 0);
    }
}

// Reaches the program alone, not its group, and does nothing once the child is reaped.
void TRunningProgram::Signal(int Number) const
{
    if (FStatus < 0)
        kill(FChild, Number);
}

bool TRunningProgram::Ended()
{
    if (FStatus >= 0)
        return true;
    int Status = 0;
    if (waitpid(FChild, &Status, WNOHANG) == FChild) {
        // A program ended by SIGKILL, signal 9, gives 137.
        FStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
        return true;
    }
    const auto Now = std::chrono::steady_clock::now();
    if (Now < FDeadline)
        return false;
    // Threads end and take their count along: the most seen is kept.
    FKeptWaiting = std::max(FKeptWaiting, KeptWaiting(FChild));
    // Counted from the start, not from now: a 10 s deadline with 4 s of waiting becomes 14 s, and
    // at most 300 s. Each time the new deadline passes, the waiting time is measured again.
    FDeadline
        = FStarted + std::min<std::chrono::nanoseconds>(FSetup.Deadline + FKeptWaiting, FSetup.Deadline * StarvedDeadlineFactor);
    if (Now < FDeadline)
        return false;
    kill(-FChild, SIGKILL);
    // This blocking wait reaps the killed child, and setting FStatus keeps later calls from
    // waiting for it again.
    waitpid(FChild, nullptr, 0);
    FStatus = 128 + SIGKILL;
    ADD_FAILURE() << "killed at its deadline of " << FSetup.Deadline.count() << " ms, after "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(FKeptWaiting).count()
                  << " ms more waiting for a CPU: " << FCommand;
    return true;
}

TProgramResult TRunningProgram::Wait()
{
    while (!Ended())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The capture file for standard output exists only when output was neither redirected nor
    // closed.
    const std::string Output = FSetup.Output.empty() && !FSetup.CloseOutput ? ReadFile(FCapture / "stdout") : "";
    return {FStatus, Output, ReadFile(FCapture / "stderr")};
}

TProgramResult RunProgram(const std::vector<std::string>& Arguments, TProgramSetup Setup)
{
    return TRunningProgram(Arguments, std::move(Setup)).Wait();
}

TProgramResult RunProgram(const std::vector<std::string>& Arguments, const std::filesystem::path& WorkingDirectory)
{
    return RunProgram(Arguments, TProgramSetup{.WorkingDirectory = WorkingDirectory});
}

std::string ReadFile(const std::filesystem::path& Path)
{
    std::ifstream File(Path, std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

void WriteFile(const std::filesystem::path& Path, const std::string& Text)
{
    std::ofstream(Path, std::ios::binary) << Text;
}

// Condition may still be false on return if the program ended first, so callers must check what
// they waited for.
void WaitFor(TRunningProgram& Program, const std::function<bool()>& Condition)
{
    while (!Condition() && !Program.Ended())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
