#pragma once

#include <filesystem>
#include <functional>

#include "core/simulation/controller.h"
#include "io/experiments/manifest.h"

// Runs one run of a batch into the batch's folder, from where it stands: a run whose file holds every
// generation is kept, one with a checkpoint goes on from it (its file cut back to the checkpoint's
// generation), any other starts anew. Its checkpoint is kept in the folder as it runs, and written
// where it ends or stops. The file is the same, byte for byte, as that of the run made in one go.
void RunBatchRun(const TBatchManifest& Manifest, size_t Run, const std::filesystem::path& Folder, const TFrameOptions& Options,
    const std::function<bool()>& StopRequested);
