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

// The network of a best-network file, or the best network of a checkpoint that has completed a
// generation: its `best`, the network that earned the most in the last generation completed. A
// checkpoint without one (version 1) gives the genome of the highest fitness, first by number among
// equals, only where an elite copy carries it. Every error is one line that begins with the file's name.
TNetworkFile ReadNetworkFile(const std::filesystem::path& Path);

// The same of the text of such a file.
TNetworkFile NetworkOfText(std::string_view Text);

// The settings with the network's shape and response in place of their own.
TParams WithNetworkShape(TParams Settings, const TNetworkFile& Network);

// Raises minebots::Error naming the first setting that shapes or runs the network otherwise.
void CheckNetworkFits(const TNetworkFile& Network, const TParams& Settings);
