#pragma once

#include <pybind11/pybind11.h>

// minebots.Settings: the shipped defaults, files and text by the programs' rules, copies with overrides.
void BindSettings(pybind11::module_& Module);
