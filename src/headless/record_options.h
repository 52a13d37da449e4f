#pragma once

#include <string>

#include "cli/command_line.h"
#include "core/raster/film.h"

// --record FILE.gif|FILE.webm and the choices of what it holds.
struct TRecordOptions {
    std::string Path;
    TRecordChoices Choices;
};

void AddRecordOptions(TCommandLine& CommandLine, TRecordOptions& Options);
