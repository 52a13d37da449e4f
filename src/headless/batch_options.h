#pragma once

#include <CLI/CLI.hpp>

#include "headless/batch.h"

// The options of batches and of --set, and the subcommand "summarize DIR".
struct TBatchOptions {
    TBatchRequest Request;
    CLI::Option* Seeds = nullptr;
    CLI::App* Summarize = nullptr;
    std::string SummarizeFolder;
    bool SummarizePartial = false;
};

// Adds them to the program's command line, after its single-run options (which a batch refuses).
void AddBatchOptions(CLI::App& App, TBatchOptions& Options);
