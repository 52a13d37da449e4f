#pragma once

#include <pybind11/pybind11.h>

// The batches' plan, one run, a batch on threads and the summary, for minebots.batch.
void BindBatch(pybind11::module_& Module);
