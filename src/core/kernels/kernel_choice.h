#pragma once

#include <span>
#include <string_view>

#include "core/kernels/kernel_lanes.h"

// The kernels this build has, narrowest first.
std::span<const TFrameKernel* const> FrameKernels();
bool KernelRunsHere(const TFrameKernel& Kernel);

// A kernel, or none (null): the sweepers then step one by one, through TMinesweeper::Update.
using TKernelChoice = const TFrameKernel*;
inline constexpr std::string_view OneByOneName = "scalar";

// The widest kernel that this CPU runs.
TKernelChoice WidestKernel();
// "scalar" or a kernel's name; raises for a name this build does not know or this CPU cannot run.
TKernelChoice KernelNamed(std::string_view Name);
