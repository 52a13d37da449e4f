#pragma once

#include <filesystem>
#include <string_view>

#include "core/foundation/params.h"
#include "core/foundation/vector.h"

// One network to run or to breed from, and the settings that shape and run it.
struct TNetworkFile {
    TParams Shape; // iNumInputs, iNumHidden, iNeuronsPerHiddenLayer, iNumOutputs, dActivationResponse, dBias
    TVector Weights;
};

// The network of a best-network file, or the best network of a checkpoint: the highest genome fitness,
// first by number among equals, of a checkpoint that has completed a generation. At a generation's end,
// where the runner writes its checkpoints, that is the best of the generation just completed, which
// the elite copies carry. Every error is one line that begins with the file's name.
TNetworkFile ReadNetworkFile(const std::filesystem::path& Path);

// The same of the text of such a file.
TNetworkFile NetworkOfText(std::string_view Text);

// The settings with the network's shape and response in place of their own.
TParams WithNetworkShape(TParams Settings, const TNetworkFile& Network);

// Raises TMinebotsError naming the first setting that shapes or runs the network otherwise.
void CheckNetworkFits(const TNetworkFile& Network, const TParams& Settings);
