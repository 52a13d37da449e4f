#pragma once

// Whole-file outputs: pictures, checkpoints, best genomes, manifests, summaries.
//
// Rules every whole-file output follows:
// - Its target holds either what it held before or the complete new content, never a part: the bytes go
//   to a new temporary file beside the target (".NAME.tmp-PID-N", made with O_EXCL, so two writers never
//   share one), are flushed to disk, and the temporary file is renamed over the target. A run killed
//   between the two steps leaves that hidden temporary file and the old target untouched.
// - A symbolic link is followed, so the file it names is replaced and the link stays a link; a file
//   replaced keeps its permissions.
// - A target that exists and is not a regular file (/dev/null, a named pipe) cannot be replaced and is
//   written in place; a named pipe that no one reads is refused, not waited for. "-" is standard output.
// - Every write, the flush and the rename are checked: a failure throws minebots::FileError
//   "cannot write PATH: REASON" and removes the temporary file.
// Check the paths of all a run's outputs with CheckOutputPaths before writing the first of them.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>

void WriteWholeFile(const std::filesystem::path& Target, std::string_view Bytes);

// The same, with the content written by Write into a stream (kept in memory until it is complete).
void WriteWholeFile(const std::filesystem::path& Target, const std::function<void(std::ostream&)>& Write);
