#pragma once

// Call first in main, before any file is opened:
// - A standard stream that the caller closed is opened on /dev/null, so that no file the program opens
//   later takes its number (and with it the error messages or the rows meant for the terminal). Standard
//   output is opened for reading only, so that writing to it still fails, as it did.
// - SIGXFSZ is ignored, so that a write beyond the file size limit (ulimit -f) fails with EFBIG, which the
//   row and whole files report and clean up, instead of ending the program in the middle of a row.
void SetUpProcessForFiles();

// Whether standard output was closed when the program started.
bool StandardOutputWasClosed();
