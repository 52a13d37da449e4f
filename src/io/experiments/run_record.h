#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/experiments/manifest.h"

// Beside each run file of a batch, the record of what made it: the run, its seed and settings as the
// manifest holds them, the generations its file held when the run last ended or stopped, and a digest
// of those rows. summarize takes a run file only with a record that matches both, so a file made by
// other settings, or changed since, is refused.

// Where a run's record goes, relative to the batch's folder.
std::string RunRecordName(const minebots::BatchRun& Run);

// The length of the header and the first Generations rows of a run's file; none when it holds fewer.
std::optional<size_t> RowsEnd(std::string_view Statistics, int32_t Generations);

// The text of the record of a run whose file holds Generations rows, Statistics. An arena's run
// (version 2) names its contender, and the digest of its optimiser's state where it keeps one.
std::string RunRecordText(const TBatchManifest& Manifest, const minebots::BatchRun& Run, int32_t Generations,
    std::string_view Statistics, const std::optional<std::string>& StateDigest = std::nullopt);

// The end of the rows of Statistics that Record vouches for: they are the ones it was made of, from the
// manifest's settings, and the file may hold more after them. None when the record does not match.
std::optional<size_t> VouchedRowsEnd(
    const TBatchManifest& Manifest, const minebots::BatchRun& Run, std::string_view Record, std::string_view Statistics);
