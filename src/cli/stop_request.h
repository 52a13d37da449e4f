#pragma once

#include <string>

// A request to stop at the next clean point, made by SIGINT or SIGTERM. Long loops (generations, frames,
// the runs of a batch, in any thread) poll StopSignal and end where their files are whole; the program
// then says how far it got and exits with StopStatus. A second signal of the same kind ends the program
// at once, as if no handler were installed.

// Installs the handlers of SIGINT and SIGTERM.
void StopOnSignals();

// The signal that asked to stop, or 0 while none has.
int StopSignal();

// "SIGINT" or "SIGTERM".
std::string SignalName(int Signal);

// 128 + the signal, as a shell reports a program that the signal ended: 130 or 143.
int StopStatus(int Signal);
