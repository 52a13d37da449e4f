#include <pybind11/pybind11.h>

#include <cstdlib>
#include <string>

#include "python/bindings.h"
#include "python/categorized_error.h"

namespace py = pybind11;

namespace {

// pybind11 before 2.12 reads numpy 1's array descriptors: under numpy 2 the arrays it makes come out
// wrong without a word, so a module built with it refuses to load there.
void RefuseANumpyItCannotRead()
{
#if PYBIND11_VERSION_HEX < 0x020C0000
    const auto Version = py::module_::import("numpy").attr("__version__").cast<std::string>();
    if (std::atoi(Version.c_str()) < 2) // the major version leads: "1.24.2"
        return;
    throw py::import_error("minebots: this build of its module (pybind11 " + std::to_string(PYBIND11_VERSION_MAJOR) + "."
        + std::to_string(PYBIND11_VERSION_MINOR) + ") reads numpy 1's arrays only, and numpy " + Version
        + " is installed: install numpy<2, or build the module with pybind11 2.12 or later, as pip install minebots does");
#endif
}

}

PYBIND11_MODULE(_core, Module)
{
    RefuseANumpyItCannotRead();
    Module.doc() = "Minebots' simulation, settings, checkpoints and batches; import minebots instead.";
    Module.attr("__version__") = MINEBOTS_VERSION;
    RegisterErrors();
    BindSettings(Module);
    BindWorld(Module);
    BindBatch(Module);
}
