#pragma once

#include "core/simulation/controller.h"
#include "minebots/world.h"

// MINEBOTS_KERNEL ("scalar" or a kernel's name) and MINEBOTS_MINE_SEARCH ("scan" or "grid"), which
// force a way of stepping frames in every program, for tests and benchmarks; the defaults without them.
TFrameOptions FrameOptionsFromEnvironment();

// The same for a world of the interface, checked as FrameOptionsFromEnvironment checks it.
minebots::WorldOptions WorldOptionsFromEnvironment();
