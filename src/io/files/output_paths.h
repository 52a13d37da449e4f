#pragma once

// The check that a run's outputs can be written and stay apart, made before any of them is touched.
//
// Rules for every output a run writes (statistics, agents, pictures, checkpoints, best genomes, batch files):
// - Every output path is checked before any file is written or emptied: its folder exists and can be
//   written (a whole-file output makes its temporary file there), and a file already in its place is no
//   folder and can be written.
// - No two outputs are the same file: not the same path, nor two names of one file through a symbolic
//   link, a hard link or another spelling of the folder, nor two paths of a file not yet made. Standard
//   output ("-") counts as the file or pipe it goes to. Character devices (/dev/null, a terminal) may be
//   shared.
// - No output is one of the run's inputs (the settings file, the checkpoint it goes on from), unless the
//   output names that input as the one it may replace (going on in place).
// Inside a run, row files are locked while written (see row_file.h) and whole files go through a
// temporary file of their own (see whole_file.h), so other runs writing the same files cannot mix them.

#include <filesystem>
#include <string>
#include <vector>

enum class TOutputKind {
    WholeFile, // written at once, through a temporary file
    Rows,      // streamed in place
};

// A path and the option that named it, such as "--csv" or "the settings file".
struct TNamedPath {
    std::string Option;
    std::filesystem::path Path; // "-" is standard output
};

struct TOutputPath : TNamedPath {
    TOutputKind Kind;
    std::string MayReplace = {}; // the option of an input this output may be, such as "--resume"
};

// Throws minebots::FileError with one line for the first output that breaks a rule.
void CheckOutputPaths(const std::vector<TOutputPath>& Outputs, const std::vector<TNamedPath>& Inputs = {});
