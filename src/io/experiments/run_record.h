#pragma once

#include <string>
#include <string_view>

#include "io/experiments/manifest.h"

// Beside each run file of a batch, the record of what made it: the run, its seed, generations and settings as
// the manifest holds them, and a digest of the run file's bytes. summarize takes a run file only with a
// record that matches both, so a file made by other settings, or changed since, is refused.

// Where a run's record goes, relative to the batch's folder.
std::string RunRecordName(const TBatchRun& Run);

// The text of the record of a run whose file holds Statistics.
std::string RunRecordText(const TBatchManifest& Manifest, const TBatchRun& Run, std::string_view Statistics);
