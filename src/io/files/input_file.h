#pragma once

// Reading the program's input files (settings, checkpoints, manifests).
//
// Rules every input follows:
// - Only a regular file is read. Anything else (a named pipe, a device, a folder, a socket) is refused at
//   once with one line, never opened for a blocking read: a named pipe without a writer cannot hang us.
// - A file that exists but cannot be read says so with the system's reason.
// - Reading takes time linear in the file's size.
// - Every input has a largest size, checked before a byte is read, so that a huge or sparse file is
//   refused at once instead of filling the memory; a file that the memory cannot hold is refused too.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

inline constexpr uint64_t SettingsFileLimit = uint64_t{64} << 20;  // 64 MiB, for all its comments
inline constexpr uint64_t CheckpointFileLimit = uint64_t{1} << 30; // 1 GiB
inline constexpr uint64_t ManifestFileLimit = uint64_t{1} << 30;   // a million runs fit
inline constexpr uint64_t RunFileLimit = uint64_t{1} << 30;        // a batch's run file or its record

// The whole content of the file at Path, or nothing when no file is there (a dangling link counts as
// none). Throws minebots::FileError "cannot read PATH: REASON" for anything else that stops the read, such as a
// file of more than Limit bytes.
std::optional<std::string> ReadInputFileIfPresent(const std::filesystem::path& Path, uint64_t Limit);

// The same, where a missing file is an error too.
std::string ReadInputFile(const std::filesystem::path& Path, uint64_t Limit);
