#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/foundation/params.h"
#include "core/simulation/computation_version.h"
#include "io/experiments/batch_plan.h"

// An optimiser of an arena's batch (python -m minebots.arena), which a configuration of its name runs.
struct TContender {
    std::string Name;
    std::string Library;
    std::string Version;
    std::string Options;                  // as JSON text
    uint64_t Seed = 0;                    // which, with a run's seed, seeds its own random numbers
    int64_t EvaluationsPerGeneration = 0; // the same for every contender: equal budgets
};

// The grid key of an arena's contenders: its batches run each contender as a configuration.
inline constexpr const char* ContenderKey = "contender";

// What made every file of a batch, so that its summary can be made again from the files alone.
struct TBatchManifest {
    std::string Version;
    std::vector<std::string> CommandLine;
    int32_t Generations = 0;
    minebots::detail::BatchPlan Plan;
    std::vector<TParams> Settings; // of each configuration, grid values applied
    // The commands before the one that last extended the batch, oldest first.
    std::vector<std::vector<std::string>> EarlierCommandLines = {};
    int64_t Computation = ComputationVersion; // of the program that ran it
    bool SameFields = false; // every run of a seed meets that seed's fields, so runs pair by seed
    // An arena's: the plan's first axis, ContenderKey, holds their names in order.
    std::vector<TContender> Contenders = {};
};

// The manifest as JSON text, ending in a newline.
std::string ManifestJson(const TBatchManifest& Manifest);

// Raises minebots::Error for text that is not such a manifest, and for one of another computation version.
TBatchManifest ReadManifestJson(const std::string& Text);
