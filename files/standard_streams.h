#pragma once

// Call first in main: a standard stream that the caller closed is opened on /dev/null, so that no file the
// program opens later takes its number (and with it the error messages or the rows meant for the
// terminal). Standard output is opened for reading only, so writing to it still fails, as it did.
void ReserveStandardStreams();

// Whether standard output was closed when the program started.
bool StandardOutputWasClosed();
