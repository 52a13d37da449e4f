#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/simulation/controller.h"
#include "io/experiments/manifest.h"

// Runs one run of a batch into the batch's folder, from where it stands: a run whose record vouches
// for every generation of its file is kept, one with a checkpoint goes on from it (its file cut back
// to the checkpoint's generation), any other starts anew. Its checkpoint is kept in the folder as it
// runs, and written where it ends or stops, and then its record (run_record.h). The file is the same,
// byte for byte, as that of the run made in one go. The checkpoint is locked before anything is read,
// so a second process given the same run is refused (minebots::FileError) before it changes anything. Returns
// the generations that the run's file holds.
int32_t RunBatchRun(const TBatchManifest& Manifest, size_t Run, const std::filesystem::path& Folder, const TFrameOptions& Options,
    const std::function<bool()>& StopRequested);
