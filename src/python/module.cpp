#include <pybind11/pybind11.h>

#include "python/batch_binding.h"
#include "python/errors.h"
#include "python/settings_binding.h"
#include "python/world_binding.h"

PYBIND11_MODULE(_core, Module)
{
    Module.doc() = "Minebots' simulation, settings, checkpoints and batches; import minebots instead.";
    Module.attr("__version__") = MINEBOTS_VERSION;
    RegisterErrors();
    BindSettings(Module);
    BindWorld(Module);
    BindBatch(Module);
}
