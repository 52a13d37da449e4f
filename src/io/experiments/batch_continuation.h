#pragma once

#include "io/experiments/manifest.h"

// What a command makes of the batch that its folder already holds.
struct TContinuation {
    TBatchManifest Manifest;
    bool Extended = false; // more seeds or generations than the folder's batch: the manifest changes
};

// The held batch as it goes on under the wanted one: the same settings and grid (the computation is
// the program's: ReadManifestJson takes no other), at least its seeds and generations. Further seeds or generations extend it, in the wanted order;
// otherwise it stays as it was made. Raises minebots::Error that names the first difference when the
// wanted batch would change what the held one ran.
TContinuation ContinueBatch(const TBatchManifest& Held, const TBatchManifest& Wanted);
