/*
 * Lets Python steer the sweepers in place of their networks, either in one shared world or in many
 * worlds at once. For a shared world, arguments are read and their shapes checked first, then the
 * simulation is reached through Held or Freely, and results come back in new arrays. SteeredWorlds
 * instead writes into arrays that the caller owns and can use again for every frame. Flat and
 * Writable join the two sides by showing numpy memory to the library as spans.
 */
#include "python/bindings.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "minebots/steered_worlds.h"
#include "python/arguments.h"

namespace py = pybind11;
using namespace pybind11::literals;
using minebots::SteeredWorlds;
using minebots::World;

namespace {

using TValues = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Rows of Columns numbers: a float array of shape (Rows, Columns), or of (Columns,) for one row.
TValues RowsOf(const TArgument<TValues>& Given, const std::string& What, std::optional<size_t> Rows, size_t Columns)
{
    // This has to come before Read: TValues is declared with forcecast, under which numpy would
    // convert complex numbers to double by dropping their imaginary parts.
    if (py::module_::import("numpy").attr("iscomplexobj")(Given.Given).cast<bool>())
        throw TArgumentError(TArgumentError::TKind::Type, What + " must be real numbers, not " + Described(Given.Given));
    TValues Values = Given.Read(What, "an array of numbers");
    // Only a two-dimensional array passes. With Rows 30 and Columns 2, the shape (30, 2) is
    // accepted, while (2, 30), (60,) and (2,) raise ArgumentValueError. Without Rows the number of
    // rows is free and may be 0.
    const bool Fits = Values.ndim() == 2 && static_cast<size_t>(Values.shape(1)) == Columns
        && (!Rows || static_cast<size_t>(Values.shape(0)) == *Rows);
    if (!Fits)
        throw TArgumentError(TArgumentError::TKind::Value,
            What + " must have the shape (" + (Rows ? std::to_string(*Rows) : std::string("n")) + ", " + std::to_string(Columns)
                + "), not " + py::str(Values.attr("shape")).cast<std::string>());
    return Values;
}

// A view, not a copy: the array must outlive the span. TValues is C-contiguous, so the numbers lie
// row after row, and with two columns row i starts at 2 * i.
std::span<const double> Flat(const TValues& Values)
{
    return {Values.data(), static_cast<size_t>(Values.size())};
}

py::array_t<double> Observations(TSharedWorld& Shared)
{
    const size_t Sweepers = Shared.Simulation.SweeperCount();
    // The array starts out uninitialised and is filled through a span over all of it: 30 sweepers
    // with 4 numbers each make 120 doubles.
    py::array_t<double> Result({Sweepers, World::ObservationSize});
    const std::span<double> Out(Result.mutable_data(), static_cast<size_t>(Result.size()));
    Held(Shared, [&](const World& Simulation) { Simulation.ObserveAll(Out); });
    return Result;
}

py::array_t<double> Steer(TSharedWorld& Shared, const TArgument<TValues>& Given)
{
    // The count sets both the rows demanded of the tracks and the length of the rewards, so the
    // two spans given to the world agree with its sweepers.
    const size_t Sweepers = Shared.Simulation.SweeperCount();
    const TValues Tracks = RowsOf(Given, "the tracks", Sweepers, 2);
    py::array_t<double> Rewards(static_cast<py::ssize_t>(Sweepers));
    const std::span<double> Out(Rewards.mutable_data(), Sweepers);
    // The arrays are made before this call, and the lambda only takes pointers into them; it
    // creates no Python object and changes no reference count.
    Freely(Shared, [&](World& Simulation) { Simulation.Steer(Flat(Tracks), Out); });
    return Rewards;
}

double SteerNext(TSharedWorld& Shared, const TArgument<double>& Left, const TArgument<double>& Right)
{
    // Both values are read before the world is touched, so an unreadable right track cannot leave
    // the frame advanced by one sweeper.
    const double LeftTrack = Left.Read("the left track", "a number");
    const double RightTrack = Right.Read("the right track", "a number");
    return Held(Shared, [&](World& Simulation) { return Simulation.SteerNext(LeftTrack, RightTrack); });
}

py::array_t<double> NetworkOutputs(
    TSharedWorld& Shared, const TArgument<TValues>& Given, const TArgument<std::optional<size_t>>& Sweeper)
{
    const World& Simulation = Shared.Simulation;
    // None means that row i goes through network i; a number sends every row through that one
    // network. The choice also decides below how many rows are allowed.
    const std::optional<size_t> Network = Sweeper.Read("the sweeper", "a whole number from 0 or None");
    if (Network && *Network >= Simulation.SweeperCount())
        throw TArgumentError(TArgumentError::TKind::Value,
            "there is no sweeper " + std::to_string(*Network) + " of " + std::to_string(Simulation.SweeperCount()));
    // The width of a row comes from the world's own settings and not from ObservationSize, so the
    // rows fit the networks that this world was built with.
    const auto Inputs = static_cast<size_t>(
        Held(Shared, [](const World& Locked) { return Locked.GetSettings().GetInteger("iNumInputs"); }));
    // With a sweeper given, nullopt leaves the number of rows open; otherwise there must be
    // exactly one row for each sweeper.
    const TValues Rows = RowsOf(Given, "the observations", Network ? std::nullopt : std::optional(Simulation.SweeperCount()), Inputs);
    const std::vector<double> Outputs = Freely(Shared, [&](const World& Locked) { return Locked.NetworkOutputs(Flat(Rows), Network); });
    const auto Count = static_cast<size_t>(Rows.shape(0));
    // The outputs arrive as one flat list, so the columns follow by division: 60 outputs for 30
    // rows give the shape (30, 2). No rows give (0, 0), which avoids dividing by zero.
    py::array_t<double> Result({Count, Count == 0 ? size_t{0} : Outputs.size() / Count});
    std::copy(Outputs.begin(), Outputs.end(), Result.mutable_data());
    return Result;
}

// The span points into the caller's array, which must outlive it. For an array marked read-only,
// mutable_data throws, so nothing is written.
std::span<double> Writable(py::array_t<double, py::array::c_style>& Array)
{
    return {Array.mutable_data(), static_cast<size_t>(Array.size())};
}

void BindSteeredWorlds(py::module_& Module)
{
    py::class_<SteeredWorlds>(Module, "SteeredWorlds",
        "Worlds of one settings steered from outside together, a frame of all in one call: the fields of "
        "minebots.env.VectorEnv.")
        .def(py::init([](const minebots::Settings& Values, const std::vector<uint64_t>& Seeds, const std::string& Kernel,
                          const std::string& MineSearch) {
            // Comes first so that unusable settings fail as a SettingsError before a world is
            // built from them.
            Values.Validate();
            return SteeredWorlds(Values, Seeds, {Kernel, MineSearch});
        }),
            "settings"_a, "seeds"_a, py::kw_only(), "kernel"_a = "", "mine_search"_a = "",
            "One world for each seed, world i as World(settings, seeds[i], kernel=kernel, mine_search=mine_search). "
            "Raises SettingsError for settings that cannot make a world.")
        .def_property_readonly("count", &SteeredWorlds::Count, "The number of worlds (int).")
        .def_property_readonly("sweepers", &SteeredWorlds::SweeperCount, "The sweepers of each world (int).")
        .def("reset", &SteeredWorlds::Reset, "Starts world index again as World(settings, seed); raises IndexError for an index past the last world.", "index"_a, "seed"_a)
        .def(
            "observe", [](const SteeredWorlds& Worlds, py::array_t<double, py::array::c_style>& Observations) {
                // The result must land in the caller's memory. That is why the argument is marked
                // noconvert: otherwise pybind11 could turn a list or a float32 array into a
                // temporary, and the observations would be lost with it.
                Worlds.ObserveAll(Writable(Observations));
            },
            "Writes every sweeper's observation, world after world, into a float64 array of (count * sweepers, 4). Raises "
            "Error for an array of another size, TypeError for one that is not a C-contiguous float64 array.",
            "observations"_a.noconvert())
        .def(
            "steer",
            [](SteeredWorlds& Worlds, const TValues& Tracks, py::array_t<double, py::array::c_style>& Rewards,
                py::array_t<double, py::array::c_style>& Observations) {
                // The tracks are only read, so they may be converted from another type or memory
                // order; the two outputs are noconvert for the same reason as in observe.
                Worlds.Steer(Flat(Tracks), Writable(Rewards), Writable(Observations));
            },
            "A frame of every world: tracks (count * sweepers, 2) in; every sweeper's reward and observation after the "
            "frame written into float64 arrays of (count * sweepers,) and (count * sweepers, 4). Raises Error for arrays "
            "of other sizes or track values that are not finite, and steers no world then; TypeError for an output "
            "that is not a C-contiguous float64 array.",
            "tracks"_a, "rewards"_a.noconvert(), "observations"_a.noconvert());
}

}

void BindControl(py::module_& Module, py::class_<TSharedWorld>& Class)
{
    DefineMethod(Class, "observe",
        "Outside control: what every sweeper's network would be given now, a float64 array of shape (sweepers, 4): the unit "
        "vector from its closest mine to it, then its heading. Raises Error where a sweeper sits on its closest mine.",
        &Observations);
    DefineMethod(Class, "observe_one",
        "What this sweeper's network would be given now, a float64 array of shape (4,), after the sweepers before it "
        "moved in a frame steered one sweeper at a time. Raises ArgumentValueError for a sweeper that the world does not "
        "have.",
        [](TSharedWorld& Shared, const TArgument<size_t>& Sweeper) {
            const size_t Index = Sweeper.Read("the sweeper", "a whole number from 0");
            // Valid indices run from 0 to the count less one: with 30 sweepers 29 passes and 30
            // raises. The check precedes Observe, which gets the index as it is.
            if (Index >= Shared.Simulation.SweeperCount())
                throw TArgumentError(TArgumentError::TKind::Value,
                    "there is no sweeper " + std::to_string(Index) + " of " + std::to_string(Shared.Simulation.SweeperCount()));
            py::array_t<double> Result(static_cast<py::ssize_t>(World::ObservationSize));
            const std::span<double> Out(Result.mutable_data(), World::ObservationSize);
            Held(Shared, [&](const World& Simulation) { Simulation.Observe(Index, Out); });
            return Result;
        },
        "sweeper"_a);
    DefineMethod(Class, "steer",
        "Outside control: a frame with these track values in place of the networks' outputs, a float array of shape "
        "(sweepers, 2), left then right, before the turn limit; the sweepers move in order, as in a frame of their "
        "own. Returns every sweeper's mines touched, float64 of shape (sweepers,). Raises Error after iNumTicks frames "
        "(step ends the generation) and for values that are not finite.",
        &Steer, "tracks"_a);
    DefineMethod(Class, "steer_next",
        "Moves the next sweeper of the running frame (next_steered) by these track values and returns the mines it "
        "touched; after the last sweeper the frame ends. Until then step, run_generations and evaluate raise Error.",
        &SteerNext, "left"_a, "right"_a);
    DefineMethod(Class, "network_outputs",
        "The built-in networks' outputs for rows of observations, in the library's own arithmetic: a float64 array of "
        "shape (n, iNumOutputs). Row i goes through sweeper i's network (n is then the number of sweepers), or, with a "
        "sweeper given, every row through that sweeper's. Raises ArgumentValueError for rows of another shape or a "
        "sweeper that the world does not have.",
        &NetworkOutputs, "observations"_a, "sweeper"_a = py::none());
    // Both read the world through Held, as observe does, and change nothing. A loop over
    // steer_next can watch next_steered, which is 0 again once the last sweeper has moved.
    Class
        .def_property_readonly(
            "next_steered", [](TSharedWorld& Shared) { return Held(Shared, [](const World& Simulation) { return Simulation.NextSteered(); }); },
            "The sweeper that steer_next moves next (int): 0 unless a frame is being steered one sweeper at a time.")
        .def_property_readonly(
            "at_generation_end",
            [](TSharedWorld& Shared) { return Held(Shared, [](const World& Simulation) { return Simulation.AtGenerationEnd(); }); },
            "True after iNumTicks frames: the next step ends the generation, and steering raises Error.");
    BindSteeredWorlds(Module);
}
