#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A folder of its own for one test, removed afterwards.
class TTemporaryDirectory {
public:
    TTemporaryDirectory();
    ~TTemporaryDirectory();
    TTemporaryDirectory(const TTemporaryDirectory&) = delete;
    TTemporaryDirectory& operator=(const TTemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(const std::string& Name) const { return FPath / Name; }

private:
    std::filesystem::path FPath;
};

struct TProgramResult {
    int Status = -1;    // the exit status, or 128 + the signal that ended the program
    std::string Output; // standard output, unless it went elsewhere
    std::string Errors; // standard error
};

// How many times longer every deadline is in this build: sanitized programs run slower.
inline constexpr int Slowdown = MINEBOTS_SLOWDOWN;

// However starved, a program is killed after this many times its deadline.
inline constexpr int StarvedDeadlineFactor = 30;

// How a program is started. Every program a test starts is killed at its deadline, with its whole process
// group, and the test fails: no regression can hang the suite. Time the program spent waiting for a CPU that
// other programs held does not count, up to StarvedDeadlineFactor times the deadline: on busy cores a starved
// program is slow, not stuck.
struct TProgramSetup {
    std::filesystem::path WorkingDirectory = {};
    std::filesystem::path Output = {};         // a file for standard output instead of the capture
    bool CloseOutput = false;                  // start with standard output closed
    long FileSizeLimit = 0;                    // bytes a file may grow to (ulimit -f), when not 0
    bool ClearEnvironment = false;             // start from an empty environment, as env -i does
    std::vector<std::string> Environment = {}; // then "NAME=VALUE" sets a variable, "NAME" removes it
    std::chrono::milliseconds Deadline = std::chrono::seconds(10 * Slowdown);
    // The most the program may allocate, when not 0: an address-space limit, or under AddressSanitizer
    // (where such a limit stops the program from starting) the sanitizer's allocator limit.
    int MemoryLimitMegabytes = 0;
};

// Removes what a program could show a window on.
inline const std::vector<std::string> WithoutDisplay = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

// A program running with its output captured, on Qt's offscreen platform unless Environment says otherwise.
class TRunningProgram {
public:
    explicit TRunningProgram(const std::vector<std::string>& Arguments, TProgramSetup Setup = {});
    ~TRunningProgram();
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    void Signal(int Number) const;
    // Whether the program has ended; a program past its deadline is killed and ends.
    bool Ended();
    // Waits for the end, at most until the deadline.
    TProgramResult Wait();

private:
    TTemporaryDirectory FCapture;
    TProgramSetup FSetup;
    std::string FCommand;
    std::chrono::steady_clock::time_point FStarted;
    std::chrono::steady_clock::time_point FDeadline;
    std::chrono::nanoseconds FKeptWaiting{0};
    pid_t FChild = -1;
    int FStatus = -1;
};

// Runs a program to its end (or its deadline) with its output captured.
TProgramResult RunProgram(const std::vector<std::string>& Arguments, TProgramSetup Setup = {});
TProgramResult RunProgram(const std::vector<std::string>& Arguments, const std::filesystem::path& WorkingDirectory);

std::string ReadFile(const std::filesystem::path& Path);
void WriteFile(const std::filesystem::path& Path, const std::string& Text);

// Waits while Condition is false and the program runs (its deadline bounds the wait).
void WaitFor(TRunningProgram& Program, const std::function<bool()>& Condition);
