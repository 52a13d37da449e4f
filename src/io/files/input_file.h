#pragma once

// Reading the program's input files (settings, checkpoints, manifests).
//
// Rules every input follows:
// - Only a regular file is read. Anything else (a named pipe, a device, a folder, a socket) is refused at
//   once with one line, never opened for a blocking read: a named pipe without a writer cannot hang us.
// - A file that exists but cannot be read says so with the system's reason.
// - Reading takes time linear in the file's size.

#include <filesystem>
#include <optional>
#include <string>

// The whole content of the file at Path, or nothing when no file is there (a dangling link counts as
// none). Throws TFileError "cannot read PATH: REASON" for anything else that stops the read.
std::optional<std::string> ReadInputFileIfPresent(const std::filesystem::path& Path);

// The same, where a missing file is an error too.
std::string ReadInputFile(const std::filesystem::path& Path);
