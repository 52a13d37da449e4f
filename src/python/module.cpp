#include <pybind11/pybind11.h>

#include "batch_binding.h"
#include "errors.h"
#include "settings_binding.h"
#include "world_binding.h"

PYBIND11_MODULE(_core, Module)
{
    Module.doc() = "Minebots' simulation, settings, checkpoints and batches; import minebots instead.";
    RegisterErrors();
    BindSettings(Module);
    BindWorld(Module);
    BindBatch(Module);
}
