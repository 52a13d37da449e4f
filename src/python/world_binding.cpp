/*
 * Exposes a minebots world to Python as the class World. Arguments arrive wrapped in TArgument and
 * are read while the GIL is held; long work on a world then goes through Freely, which drops the
 * GIL and takes the world's lock, and its results become Python objects once the GIL is back.
 * Short reads such as the properties go through Held, which has the GIL while it works and so may
 * build Python objects inside. Long runs are cut into pieces with a check for signals after each.
 * BindWorld registers the class and then lets three other binders add to it.
 */
#include "python/bindings.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "minebots/runs.h"
#include "python/arguments.h"
#include "python/categorized_error.h"
#include "python/shared_world.h"

namespace py = pybind11;
using namespace pybind11::literals;
using minebots::World;

namespace {

// Needs the GIL, as it makes a numpy array. No base object is passed, so pybind11 copies the
// values, and the array stays as it is when the world moves on or is gone.
py::array_t<double> Copy(std::span<const double> Values)
{
    return py::array_t<double>(static_cast<py::ssize_t>(Values.size()), Values.data());
}

// Reads a count and refuses a negative one, with Name at the head of the message: -1 gives "the
// number of frames must be 0 or more, not -1". TCount is a signed type in both uses, so a minus
// sign survives to be tested. Zero passes, and the callers' loops then do nothing.
template <typename TCount> TCount CountOf(const TArgument<TCount>& Given, const std::string& Name)
{
    const TCount Read = Given.Read(Name, "a whole number");
    if (Read < 0)
        throw TArgumentError(TArgumentError::TKind::Value, Name + " must be 0 or more, not " + std::to_string(Read));
    return Read;
}

using TPath = TArgument<std::filesystem::path>;

std::filesystem::path CheckpointPath(const TPath& Given)
{
    return Given.Read("the checkpoint's path", "a path (str or os.PathLike)");
}

// As the programs draw a seed that was not given.
uint64_t ClockSeed()
{
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// pybind11 takes over the returned pointer. TSharedWorld holds a std::mutex and so can be neither
// copied nor moved, which is why the factories here return it by unique_ptr.
std::unique_ptr<TSharedWorld> NewWorld(const TArgument<minebots::Settings>& Values, const TArgument<std::optional<uint64_t>>& Seed,
    const TArgument<std::string>& Kernel, const TArgument<std::string>& MineSearch, const TArgument<bool>& SameFields)
{
    // The arguments refer to Python objects, so all of them are turned into C++ values before the
    // GIL goes.
    const minebots::Settings Read = Values.Read("the settings", "minebots.Settings");
    // Only None falls back to the clock; a given 0 is a seed like any other.
    const uint64_t Drawn = Seed.Read("the seed", "a whole number from 0 to 2**64 - 1, or None").value_or(ClockSeed());
    const minebots::WorldOptions Options{Kernel.Read("the kernel", "text"), MineSearch.Read("the mine search", "text"),
        SameFields.Read("same_fields", "True or False")};
    // From here to the return no Python object may be touched. Free's destructor takes the GIL
    // back also when Validate throws, before pybind11 turns the exception into a Python one.
    const py::gil_scoped_release Free;
    // As the programs, refuse what would fail in the first generation before it runs.
    Read.Validate();
    return std::make_unique<TSharedWorld>(World(Read, Drawn, Options));
}

// Rebuilds a world from the text that pickling stored; the new world gets a lock of its own.
std::unique_ptr<TSharedWorld> FromCheckpoint(const std::string& Text)
{
    return std::make_unique<TSharedWorld>(Categorized("CheckpointError", [&] { return World::FromCheckpoint(Text); }));
}

// A tqdm bar of Count generations; without tqdm, the error says how to install it.
py::object ProgressBar(int32_t Count)
{
    try {
        return py::module_::import("tqdm").attr("tqdm")("total"_a = Count, "unit"_a = "generation");
    } catch (py::error_already_set& Missing) {
        // ImportError also matches its subclass ModuleNotFoundError. Any other exception goes on
        // to the caller unchanged.
        if (!Missing.matches(PyExc_ImportError))
            throw;
        // raise_from only sets Python's error, with the failed import as its cause; the throw
        // after it hands that error to pybind11.
        py::raise_from(Missing, PyExc_ModuleNotFoundError, "progress=True draws its bar with tqdm: pip install \"minebots[progress]\"");
        throw py::error_already_set();
    }
}

// Takes the lock anew for each generation, so another thread that waits for this world can get in
// between two of them. With a count of 0 the bar, if asked for, is opened and closed and the world
// stays as it is.
void RunGenerations(TSharedWorld& Shared, const TArgument<int32_t>& Generations, const TArgument<bool>& ShowProgress)
{
    const int32_t Count = CountOf(Generations, "the number of generations");
    const bool Progress = ShowProgress.Read("progress", "True or False");
    // Made before the first generation, so that a missing tqdm raises while the world is still
    // unchanged.
    const py::object Bar = Progress ? ProgressBar(Count) : py::none();
    const auto Close = [&] {
        if (Progress)
            Bar.attr("close")();
    };
    // Generation by generation, so that Ctrl+C stops the run after its last whole generation.
    try {
        for (int32_t i = 0; i < Count; ++i) {
            Freely(Shared, [](World& Simulation) { Simulation.RunGeneration(); });
            // Python's own handling of Ctrl+C waits until control is back in the interpreter, so
            // the loop has to ask. The call needs the GIL, which Freely has taken back by now. A
            // nonzero result means that a signal handler raised, as with KeyboardInterrupt, and
            // error_already_set carries that exception on.
            if (PyErr_CheckSignals() != 0)
                throw py::error_already_set();
            if (Progress)
                Bar.attr("update")(1);
        }
    } catch (...) {
        // An interrupted or failed run closes its bar too, then passes the same exception on.
        Close();
        throw;
    }
    Close();
}

using TWeights = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Checks the weights before the generation runs: first that they are real, then their shape, then
// that they are finite. A refused array therefore costs no generation.
py::array_t<double> Evaluate(TSharedWorld& Shared, const TArgument<TWeights>& Given, const TArgument<bool>& Alone)
{
    const bool EachAlone = Alone.Read("alone", "True or False");
    // numpy would cast complex weights to float, dropping their imaginary parts with a mere warning.
    if (py::module_::import("numpy").attr("iscomplexobj")(Given.Given).cast<bool>())
        throw TArgumentError(TArgumentError::TKind::Type, "the weights must be an array of real numbers, not " + Described(Given.Given));
    // TWeights stands for contiguous row-major doubles, so integers or a transposed array are
    // converted. Weight w of sweeper s then lies at s * Columns + w: with 5 columns, weight 1 of
    // sweeper 2 is element 11 of Flat.
    const TWeights Weights = Given.Read("the weights", "an array of numbers");
    const auto Rows = static_cast<py::ssize_t>(Shared.Simulation.SweeperCount());
    const auto Columns = static_cast<py::ssize_t>(Shared.Simulation.WeightCount());
    if (Weights.ndim() != 2 || Weights.shape(0) != Rows || Weights.shape(1) != Columns)
        throw TArgumentError(TArgumentError::TKind::Value,
            "evaluate needs weights of shape (" + std::to_string(Rows) + ", " + std::to_string(Columns) + "), not "
                + py::str(Weights.attr("shape")).cast<std::string>());
    // Flat only points into the array; Weights holds the reference that keeps it alive through the
    // call below.
    const std::span<const double> Flat(Weights.data(), static_cast<size_t>(Weights.size()));
    // A weight that is not finite would send the sweepers off the field.
    if (!std::all_of(Flat.begin(), Flat.end(), [](double Weight) { return std::isfinite(Weight); }))
        throw TArgumentError(TArgumentError::TKind::Value, "evaluate needs finite weights");
    // Copy runs after Freely has returned, with the GIL held again, as it must be to make an
    // array.
    return Copy(Freely(Shared, [&](World& Simulation) { return Simulation.Evaluate(Flat, EachAlone); }));
}

}

// The constructor's default settings are turned into a Python object while it is being defined, so
// minebots.Settings must already be bound when this runs.
void BindWorld(py::module_& Module)
{
    py::class_<TSharedWorld> Class(Module, "World",
        "One simulation: sweepers, mines, the genetic algorithm and the fitness history. Worlds share nothing and may run "
        "side by side in threads.");
    // The last text of arg_v is what the signature shows as the default, in place of the object's
    // repr. Arguments after kw_only can be passed by name only.
    DefineConstructor(Class,
        "A new world of these settings (the shipped ones by default) and seed. A seed left out is drawn from the clock, "
        "as the programs draw it, and readable as .seed. kernel and mine_search choose how frames are stepped, as "
        "MINEBOTS_KERNEL and MINEBOTS_MINE_SEARCH do, with the same numbers every way. same_fields draws generation g's "
        "field (mines, sweepers' places and headings) from (seed, g) and its mine moves from (seed, g, the move's number), "
        "so that every world of one seed meets the same field at each generation's start, whatever its weights; off, "
        "seeded runs are as they always were. Raises SettingsError for settings that cannot make a world.",
        py::init(&NewWorld), py::arg_v("settings", minebots::Settings(), "Settings()"), "seed"_a = py::none(), py::kw_only(),
        "kernel"_a = "", "mine_search"_a = "", "same_fields"_a = false);
    DefineStatic(Class, "load",
        "A world that goes on from a checkpoint that either program or save() wrote. Raises FileError for a file that "
        "cannot be read, CheckpointError for one that is no checkpoint of this version.",
        [](const TPath& Given) {
            // Reading a path may call the object's __fspath__, which is Python code, so it comes
            // before the GIL is dropped.
            const std::filesystem::path Path = CheckpointPath(Given);
            const py::gil_scoped_release Free;
            return std::make_unique<TSharedWorld>(Categorized("CheckpointError", [&] { return World::LoadCheckpoint(Path); }));
        },
        "path"_a);
    DefineMethod(Class, "save", "Writes a checkpoint in the programs' format, whole or not at all; raises FileError when it cannot, Error "
        "within a frame steered one sweeper at a time.",
        [](TSharedWorld& Shared, const TPath& Given) {
            const std::filesystem::path Path = CheckpointPath(Given);
            // Freely holds the lock until the file is written, so a step from another thread waits
            // and cannot change the world halfway through.
            Freely(Shared, [&](const World& Simulation) { Simulation.SaveCheckpoint(Path); });
        },
        "path"_a);
    DefineMethod(Class, "export_onnx",
        "Writes the best network as an ONNX model: input 'inputs' (n, iNumInputs) float64, output 'tracks' (n, "
        "iNumOutputs) float64. The network is the one that earned the most in the last generation completed; raises "
        "Error before the first generation ends, FileError when the file cannot be written.",
        [](TSharedWorld& Shared, const TPath& Given) {
            const std::filesystem::path Path = Given.Read("the model's path", "a path (str or os.PathLike)");
            Freely(Shared, [&](const World& Simulation) { Simulation.ExportOnnx(Path); });
        },
        "path"_a);
    DefineMethod(Class, "step",
        "Moves every sweeper once a frame; after iNumTicks frames a step ends the generation and breeds the next. "
        "Ctrl+C stops it between two frames.",
        [](TSharedWorld& Shared, const TArgument<int64_t>& Frames) {
            const int64_t Read = CountOf(Frames, "the number of frames");
            // A slice at a time, so that Ctrl+C stops a long step between two frames.
            constexpr int64_t Slice = 256;
            // 600 frames run as slices of 256, 256 and 88. The lock is free between slices, and
            // after an interrupt the frames of the finished slices stay done.
            for (int64_t Done = 0; Done < Read; Done += Slice) {
                Freely(Shared, [&](World& Simulation) { Simulation.Step(std::min(Slice, Read - Done)); });
                if (PyErr_CheckSignals() != 0)
                    throw py::error_already_set();
            }
        },
        "frames"_a = 1);
    DefineMethod(Class, "run_generations",
        "Runs n generations, the running one counted as the first; progress shows a tqdm bar (minebots[progress]). "
        "Ctrl+C stops the run after its last whole generation.",
        &RunGenerations, "n"_a, "progress"_a = false);
    // Goes through Freely although it only reads: the hash covers the whole state, and other
    // Python threads run on while it is computed.
    DefineMethod(Class, "state_hash",
        "One number for the whole state (int): two worlds that agree on it agree on every later frame.",
        [](TSharedWorld& Shared) { return Freely(Shared, [](const World& Simulation) { return Simulation.StateHash(); }); });
    DefineMethod(Class, "evaluate",
        "Ask and tell: runs one generation with these weights, a float array of shape (sweepers, weights) as .weights "
        "has, and returns every sweeper's fitness (mines swept) as a float64 array of shape (sweepers,); the "
        "generation counts and no breeding follows. Only at a generation's start: raises Error otherwise. By default the "
        "rows share one field and its mines, so a candidate's fitness depends on the others' (they sweep mines it might "
        "have found): optimisers that assume independent evaluations should pass alone=True. Then candidate k runs by "
        "itself on the mines as they are at the generation's start, from sweeper k's place and heading, its mine moves "
        "drawn from (seed, generation, k), and changing one row changes no other row's fitness; the world's mines stay "
        "as they were, its generation and history advance as in a shared evaluation, and its own draws give the next "
        "start places.",
        &Evaluate, "weights"_a, py::kw_only(), "alone"_a = false);
    DefineMethod(Class, "breed",
        "Breeds the next generation from the fitness of the last evaluate, with the built-in genetic algorithm; raises "
        "Error without one.",
        [](TSharedWorld& Shared) { Freely(Shared, [](World& Simulation) { Simulation.Breed(); }); });
    // Pickling stores the checkpoint's text, and copy.copy and copy.deepcopy go the same way.
    // Getter's inner lambda returns by value, so settings is a copy even where the member function
    // hands out a reference.
    Class.def(py::pickle(Getter<&World::CheckpointText>(), &FromCheckpoint))
        .def_property_readonly("settings", Getter<&World::GetSettings>(), "A copy of the world's settings (minebots.Settings).")
        .def_property_readonly("seed", Getter<&World::Seed>(), "The seed of the world's random numbers, given or drawn (int).")
        .def_property_readonly("same_fields", Getter<&World::SameFields>(),
            "Whether every generation's field is drawn from (seed, generation) (bool); see the constructor.")
        .def_property_readonly("generation", Getter<&World::Generation>(), "Completed generations (int).")
        .def_property_readonly("frame", Getter<&World::Frame>(), "Frames of the running generation so far (int).")
        .def_property_readonly(
            "history",
            [](TSharedWorld& Shared) {
                // Both arrays are copied under one lock, so they belong to the same moment;
                // between two separate reads a generation could end. Held is needed here, not
                // Freely, because Copy and make_tuple create Python objects.
                return Held(Shared, [](const World& Simulation) {
                    return py::make_tuple(Copy(Simulation.BestHistory()), Copy(Simulation.AverageHistory()));
                });
            },
            "(best, average): copies of the fitness of every completed generation as float64 arrays of shape "
            "(generation,), entry k of generation k + 1; mines swept, best of one sweeper and the average of all.")
        .def(
            "statistics_csv",
            [](TSharedWorld& Shared) {
                return Held(Shared, [](const World& Simulation) {
                    return std::string(minebots::StatisticsHeader) + minebots::StatisticsRows(Simulation);
                });
            },
            "The statistics file of every completed generation (str), as minebots-headless --csv writes it.");
    BindWorldViews(Class);
    BindFieldPictures(Class);
    BindControl(Module, Class);
}
