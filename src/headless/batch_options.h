#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "headless/batch_request.h"

// The options of batches and of --set, and the subcommand "summarize DIR".
struct TBatchOptions {
    TBatchRequest Request;
    CLI::Option* Seeds = nullptr;
    CLI::App* Summarize = nullptr;
    std::string SummarizeFolder;
    bool SummarizePartial = false;
    std::string RunOf; // --run-of MANIFEST --run NAME: one line of --list-runs
    std::string RunName;
};

// Adds them to the program's command line, after its single-run options (which a batch refuses).
void AddBatchOptions(CLI::App& App, TBatchOptions& Options);

// --run-of and --run, after every other option, all of which they refuse: the manifest says it all.
void AddListedRunOptions(TCommandLine& CommandLine, TBatchOptions& Options);
