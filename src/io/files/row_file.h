#pragma once

// Streamed outputs of CSV rows: the statistics and agents files, the batch's run files.
//
// Rules every row file follows:
// - It is opened, and checked for writing, before any output is emptied; its old content is replaced
//   (Replace) only once every output of the run has opened.
// - Each Write reaches the file in one write(2): a run killed at any moment, even by SIGKILL, leaves
//   whole rows only. A failed write throws minebots::FileError at once, at the first row that fails, after taking
//   back whatever part of the row reached the file.
// - A regular file is locked (flock) while it is written, so a second run writing the same file at the
//   same time is refused instead of interleaving its rows.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "io/files/descriptor.h"

// Where rows go: a row file, or memory.
class TRowSink {
public:
    virtual ~TRowSink() = default;
    // Rows, each ending in a line break.
    virtual void Write(std::string_view Rows) = 0;
};

class TRowText : public TRowSink {
public:
    void Write(std::string_view Rows) override { Text += Rows; }
    std::string Text;
};

class TRowFile : public TRowSink {
public:
    // Rows to standard output.
    TRowFile();
    // Opens Path for writing without changing its content.
    explicit TRowFile(const std::filesystem::path& Path);

    // Empties the file, to be filled anew (standard output is left as the shell made it).
    void Replace();
    // Keeps the first Bytes of a regular file, whole rows that a run goes on after; the rest goes.
    void KeepFirst(size_t Bytes);
    void Write(std::string_view Rows) override;
    // The last chance to hear of a failed write, for files that are closed.
    void Close();

private:
    void TakeBack(size_t Written);

    std::string FName;
    TUniqueFd FOwned; // none for standard output
    int FFd;
    bool FRegular = false;
};
