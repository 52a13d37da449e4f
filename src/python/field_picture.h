#pragma once

#include <pybind11/pybind11.h>

#include "python/shared_world.h"

// The world's pictures and recordings, render() and record(), as minebots-headless draws them, with the
// library's own rasterizer.
void BindFieldPictures(pybind11::class_<TSharedWorld>& Class);
