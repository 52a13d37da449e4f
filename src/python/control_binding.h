#pragma once

#include <pybind11/pybind11.h>

#include "python/shared_world.h"

// Outside control of a world: observations out, track values in, the networks' own outputs; and
// the worlds of a vectorised environment, stepped together.
void BindControl(pybind11::module_& Module, pybind11::class_<TSharedWorld>& Class);
