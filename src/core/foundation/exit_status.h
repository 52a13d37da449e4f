#pragma once

// How both programs end; the table of exit statuses in docs/headless.md says the same.
namespace ExitStatus {
inline constexpr int Success = 0;
inline constexpr int Failure = 1;       // a file, a setting or a write failed
inline constexpr int Usage = 2;         // an unknown option, a missing or malformed value, options that conflict
inline constexpr int Interrupted = 130; // SIGINT
inline constexpr int Terminated = 143;  // SIGTERM
}
