#pragma once

#include <pybind11/pybind11.h>

#include "python/shared_world.h"

// minebots.World: stepping, views of the state, checkpoints, pictures and ask and tell.
void BindWorld(pybind11::module_& Module);

// The world's state as numpy arrays: positions, headings, fitness and mines read in place, weights
// and the elite as copies.
void BindWorldViews(pybind11::class_<TSharedWorld>& Class);

// The world's pictures and recordings, render() and record(), as minebots-headless draws them, with the
// library's own rasterizer.
void BindFieldPictures(pybind11::class_<TSharedWorld>& Class);

// Outside control of a world: observations out, track values in, the networks' own outputs; and
// the worlds of a vectorised environment, stepped together.
void BindControl(pybind11::module_& Module, pybind11::class_<TSharedWorld>& Class);

// minebots.Settings: the shipped defaults, files and text by the programs' rules, copies with overrides.
void BindSettings(pybind11::module_& Module);

// The batches' plan, one run, a batch on threads and the summary, for minebots.batch.
void BindBatch(pybind11::module_& Module);
