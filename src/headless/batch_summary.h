#pragma once

#include <filesystem>

#include "io/experiments/manifest.h"

// Writes summary.csv, summary.png and ranking.csv of a batch's folder from its run files, and the
// ranking on standard output. Every run must be whole; with Partial, the generations that every run
// has reached are summarized, and standard output says so. A run that is missing or not whole is
// named. Returns the exit status.
int WriteBatchSummary(const TBatchManifest& Manifest, const std::filesystem::path& Folder, bool Partial);
