#pragma once

#include <string>

#include "cli/command_line.h"
#include "minebots/picture.h"

// --record FILE.gif|FILE.webm and the choices of what it holds.
struct TRecordRequest {
    std::string Path;
    minebots::RecordOptions Choices;
};

void AddRecordOptions(TCommandLine& CommandLine, TRecordRequest& Options);
