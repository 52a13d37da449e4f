#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How both programs end, and what Parse returns; the table of exit statuses in docs/headless.md says the same.
namespace ExitStatus {
inline constexpr int Success = 0;
inline constexpr int Failure = 1;       // a file, a setting or a write failed
inline constexpr int Usage = 2;         // an unknown option, a missing or malformed value, options that conflict
inline constexpr int Interrupted = 130; // SIGINT
inline constexpr int Terminated = 143;  // SIGTERM
}

// The options every program of the project shares.
struct TRunOptions {
    std::string ParamsPath;       // empty: Params.ini beside the program
    std::optional<uint64_t> Seed; // none: from the clock
    bool Strict = false;          // warnings about the settings file are an error
};

// The command line of one program: --help, --version and the run options are
// defined here once; each program adds its own options through Add*.
class TCommandLine {
public:
    TCommandLine(const std::string& Program, const std::string& Description, TRunOptions& Options);

    // A count in decimal, from 0 to the largest 32-bit integer.
    void AddCount(const std::string& Name, int32_t& Count, const std::string& Help);
    void AddPath(const std::string& Name, std::string& Path, const std::string& Help);
    // For options of a kind of their own, such as those of batches.
    CLI::App& App() { return FApp; }

    // Reads the arguments after the program's name. Returns the status to exit with when the
    // program ends here: 0 after --help or --version, 2 after a usage error (one line on stderr).
    std::optional<int> Parse(const std::vector<std::string>& Arguments);

private:
    std::string FProgram;
    CLI::App FApp;
};

// Refuses an empty path, which would otherwise read as the option not given.
CLI::Validator NonEmptyPath();

// The arguments after the program's name.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

// A number as users write it on a command line: decimal digits only, no sign,
// leading zeros allowed ("010" is ten), at most Largest.
std::optional<uint64_t> ParseDecimal(std::string_view Text, uint64_t Largest);
