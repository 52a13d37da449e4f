#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "io/experiments/batch_plan.h"
#include "minebots/settings.h"

// What the program's messages begin with.
inline constexpr const char* HeadlessProgramName = "minebots-headless";

// A batch as the command line asks for it.
struct TBatchRequest {
    std::vector<minebots::SettingChange> Overrides; // --set, in order, before the grid's values
    int32_t Generations = 100;
    std::vector<minebots::GridAxis> Grid;
    std::vector<uint64_t> Seeds;
    size_t Jobs = 1;
    std::filesystem::path OutDir;
    bool ListRuns = false;                // print one command line a run instead of running them
    bool SameFields = false;              // every run of a seed meets the same fields
    std::vector<std::string> CommandLine; // as typed, for the manifest
};

// --grid KEY=V1,V2,...: a known setting (spelt as in the file) and values it can read. Raises minebots::Error.
minebots::GridAxis ParseSettingGridAxis(std::string_view Text);

// Writes the manifest, then runs the batch in threads and writes its summary, or with ListRuns
// prints the batch as shell command lines. Loaded holds the settings file with --set applied.
// Returns the exit status.
int RunBatchCommand(const TBatchRequest& Request, const minebots::Settings& Loaded);

// Builds the summary of a batch's folder from its manifest and run files (see WriteBatchSummary).
// Returns the exit status.
int SummarizeCommand(const std::filesystem::path& Folder, bool Partial);

// One run of a batch's manifest, as a line of --list-runs asks for it: its file, checkpoint and record
// under the manifest's folder, going on from where the run stands as a batch does. Returns the exit status.
int RunListedCommand(const std::filesystem::path& Manifest, const std::string& Run);
