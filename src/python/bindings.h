#pragma once

#include <pybind11/pybind11.h>

// minebots.World: stepping, views of the state, checkpoints, pictures and ask and tell.
void BindWorld(pybind11::module_& Module);
