#include "python/world_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cmath>

#include "python/errors.h"
#include "python/field_picture.h"
#include "python/shared_world.h"
#include "python/world_views.h"

namespace py = pybind11;
using namespace pybind11::literals;
using minebots::World;

namespace {

py::array_t<double> Copy(std::span<const double> Values)
{
    return py::array_t<double>(static_cast<py::ssize_t>(Values.size()), Values.data());
}

void NeedCount(const char* Name, int64_t Count)
{
    if (Count < 0)
        throw py::value_error(std::string(Name) + " must be 0 or more, not " + std::to_string(Count));
}

std::unique_ptr<TSharedWorld> FromCheckpoint(const std::string& Text)
{
    return std::make_unique<TSharedWorld>(Categorized("CheckpointError", [&] { return World::FromCheckpoint(Text); }));
}

void RunGenerations(TSharedWorld& Shared, int32_t Count, bool Progress)
{
    NeedCount("the number of generations", Count);
    const py::object Bar
        = Progress ? py::module_::import("tqdm").attr("tqdm")("total"_a = Count, "unit"_a = "generation") : py::none();
    const auto Close = [&] {
        if (Progress)
            Bar.attr("close")();
    };
    // Generation by generation, so that Ctrl+C stops the run after its last whole generation.
    try {
        for (int32_t i = 0; i < Count; ++i) {
            Freely(Shared, [](World& Simulation) { Simulation.RunGeneration(); });
            if (PyErr_CheckSignals() != 0)
                throw py::error_already_set();
            if (Progress)
                Bar.attr("update")(1);
        }
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

using TWeights = py::array_t<double, py::array::c_style | py::array::forcecast>;

py::array_t<double> Evaluate(TSharedWorld& Shared, const TWeights& Weights)
{
    const auto Rows = static_cast<py::ssize_t>(Shared.Simulation.SweeperCount());
    const auto Columns = static_cast<py::ssize_t>(Shared.Simulation.WeightCount());
    if (Weights.ndim() != 2 || Weights.shape(0) != Rows || Weights.shape(1) != Columns)
        throw py::value_error("evaluate needs weights of shape (" + std::to_string(Rows) + ", " + std::to_string(Columns)
            + "), not " + py::str(Weights.attr("shape")).cast<std::string>());
    const std::span<const double> Flat(Weights.data(), static_cast<size_t>(Weights.size()));
    // A weight that is not finite would send the sweepers off the field.
    if (!std::all_of(Flat.begin(), Flat.end(), [](double Weight) { return std::isfinite(Weight); }))
        throw py::value_error("evaluate needs finite weights");
    return Copy(Freely(Shared, [&](World& Simulation) { return Simulation.Evaluate(Flat); }));
}

}

void BindWorld(py::module_& Module)
{
    py::class_<TSharedWorld> Class(Module, "World",
        "One simulation: sweepers, mines, the genetic algorithm and the fitness history. Worlds share nothing and may run "
        "side by side in threads.");
    Class
        .def(py::init(
                 [](const minebots::Settings& Values, uint64_t Seed, const std::string& Kernel, const std::string& MineSearch) {
                     // As the programs, refuse what would fail in the first generation before it runs.
                     Values.Validate();
                     return std::make_unique<TSharedWorld>(World(Values, Seed, {Kernel, MineSearch}));
                 }),
            "settings"_a, "seed"_a, py::kw_only(), "kernel"_a = "", "mine_search"_a = "",
            py::call_guard<py::gil_scoped_release>(),
            "A new world; kernel and mine_search choose how frames are stepped, with the same numbers every way.")
        .def_static(
            "load",
            [](const std::filesystem::path& Path) {
                return std::make_unique<TSharedWorld>(
                    Categorized("CheckpointError", [&] { return World::LoadCheckpoint(Path); }));
            },
            "path"_a, py::call_guard<py::gil_scoped_release>(), "Goes on from a checkpoint that either program or save() wrote.")
        .def(
            "save",
            [](TSharedWorld& Shared, const std::filesystem::path& Path) {
                Freely(Shared, [&](const World& Simulation) { Simulation.SaveCheckpoint(Path); });
            },
            "path"_a, "Writes a checkpoint in the programs' format, whole or not at all.")
        .def(
            "export_onnx",
            [](TSharedWorld& Shared, const std::filesystem::path& Path) {
                Freely(Shared, [&](const World& Simulation) { Simulation.ExportOnnx(Path); });
            },
            "path"_a,
            "Writes the best network as an ONNX model: input 'inputs' (n, iNumInputs) float64, output 'tracks' (n, iNumOutputs) "
            "float64.")
        .def(py::pickle(Getter<&World::CheckpointText>(), &FromCheckpoint))
        .def_property_readonly("settings", Getter<&World::GetSettings>())
        .def_property_readonly("seed", Getter<&World::Seed>())
        .def(
            "step",
            [](TSharedWorld& Shared, int64_t Frames) {
                NeedCount("the number of frames", Frames);
                Freely(Shared, [&](World& Simulation) { Simulation.Step(Frames); });
            },
            "frames"_a = 1,
            "Moves every sweeper once a frame; after iNumTicks frames a step ends the generation and breeds the next.")
        .def("run_generations", &RunGenerations, "n"_a, "progress"_a = false,
            "Runs n generations, the running one counted as the first; progress shows a tqdm bar.")
        .def_property_readonly("generation", Getter<&World::Generation>(), "Completed generations.")
        .def_property_readonly("frame", Getter<&World::Frame>(), "Frames of the running generation so far.")
        .def_property_readonly(
            "history",
            [](TSharedWorld& Shared) {
                return Held(Shared, [](const World& Simulation) {
                    return py::make_tuple(Copy(Simulation.BestHistory()), Copy(Simulation.AverageHistory()));
                });
            },
            "(best, average): the fitness of every completed generation, entry k of generation k + 1.")
        .def(
            "state_hash",
            [](TSharedWorld& Shared) { return Freely(Shared, [](const World& Simulation) { return Simulation.StateHash(); }); },
            "One number for the whole state: two worlds that agree on it agree on every later frame.")
        .def("evaluate", &Evaluate, "weights"_a,
            "Ask and tell: runs one generation with these weights (sweepers x weights) and returns every sweeper's fitness; "
            "no breeding follows. Only at a generation's start.")
        .def(
            "breed", [](TSharedWorld& Shared) { Freely(Shared, [](World& Simulation) { Simulation.Breed(); }); },
            "Breeds the next generation from the fitness of the last evaluate, with the built-in genetic algorithm.");
    BindWorldViews(Class);
    BindFieldPictures(Class);
}
