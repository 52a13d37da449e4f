#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/foundation/params.h"

// The most memory one world may take; settings that need more are refused
// before anything is allocated.
inline constexpr double WorldMemoryLimit = 4.0 * 1024 * 1024 * 1024;

// The bytes a world of these settings needs at its largest, during breeding:
// the sweepers with their networks, two populations of genomes, the frame
// kernels' scratch and the mines.
// Counts below 0 count as 0 (the parts that use them refuse them).
double PeakWorldBytes(const TParams& Settings);

// Raises one line that names the setting most to blame when a world of these
// settings would take more than WorldMemoryLimit.
void CheckWorldFitsInMemory(const TParams& Settings);

// Raises one line when worlds that each fit, run at once, would take more than WorldMemoryLimit
// together. Why names what runs them at once, such as "--jobs 8".
void CheckWorldsFitTogether(std::span<const TParams> AtOnce, const std::string& Why);
