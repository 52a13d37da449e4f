#pragma once

#include <pybind11/pybind11.h>

#include "python/shared_world.h"

// The world's state as numpy arrays: positions, headings, fitness and mines read in place, weights
// and the elite as copies.
void BindWorldViews(pybind11::class_<TSharedWorld>& Class);
