/*
 * Gives Python the world's state as numpy arrays, in two ways. Positions, headings, fitness and
 * mines are read-only views laid over the world's own memory by address and stride, with the
 * Python world as their base. Weights and the elite are gathered into new arrays under the world's
 * lock, through Held, and do not change afterwards.
 */
#include "python/bindings.h"

#include <pybind11/numpy.h>

#include <algorithm>

namespace py = pybind11;
using namespace pybind11::literals;
using minebots::World;

namespace {

// pybind11 marks an array over a base like the world as writeable, so without this an assignment
// in Python would write straight into the world's state.
void ClearWriteable(py::array& Array)
{
    Array.attr("setflags")("write"_a = false);
}

// The world's own storage, read in place: the array keeps Owner, the world, alive.
py::array Column(py::handle Owner, const minebots::StridedView& Values)
{
    // The stride is in bytes, as numpy counts it. Passing Owner as the base is what makes this a
    // view: without a base pybind11 would copy the values.
    py::array Array(py::dtype::of<double>(), {Values.Count}, {Values.Stride}, Values.Data, Owner);
    ClearWriteable(Array);
    return Array;
}

// Count x 2 of the world's storage: the X and the Y of one item lie a fixed distance apart.
py::array Pairs(py::handle Owner, const minebots::StridedView& X, const minebots::StridedView& Y)
{
    // Apart is in bytes and serves as the stride of the second axis, so element [i][1] is read at
    // X.Data + i * X.Stride + Apart. With Y right after X it is 8; with Y in a column of its own,
    // 100 doubles further on, it is 800. Y's own stride is not read and must equal X's.
    const std::ptrdiff_t Apart = reinterpret_cast<const char*>(Y.Data) - reinterpret_cast<const char*>(X.Data);
    py::array Array(py::dtype::of<double>(), {X.Count, size_t{2}}, {X.Stride, Apart}, X.Data, Owner);
    ClearWriteable(Array);
    return Array;
}

// Takes the Python object itself, not a TSharedWorld&, because the array needs that object as its
// base.
template <auto Member> auto ColumnView()
{
    return [](py::handle Self) { return Column(Self, (Self.cast<TSharedWorld&>().Simulation.*Member)()); };
}

template <auto MemberX, auto MemberY> auto PairsView()
{
    return [](py::handle Self) {
        const World& Simulation = Self.cast<TSharedWorld&>().Simulation;
        return Pairs(Self, (Simulation.*MemberX)(), (Simulation.*MemberY)());
    };
}

// Needs the GIL, as it makes an array; Held calls it with the GIL and the lock.
py::array_t<double> Weights(const World& Simulation)
{
    py::array_t<double> Result({Simulation.SweeperCount(), Simulation.WeightCount()});
    auto Rows = Result.mutable_unchecked<2>();
    for (size_t Sweeper = 0; Sweeper < Simulation.SweeperCount(); ++Sweeper) {
        const std::vector<double> Row = Simulation.Weights(Sweeper);
        // The new array is contiguous and row-major, so a whole row can be copied from its first
        // element on.
        std::copy(Row.begin(), Row.end(), Rows.mutable_data(static_cast<py::ssize_t>(Sweeper), 0));
    }
    return Result;
}

// The elite sit at the front of the population: with 30 sweepers and an EliteCount of 4, entries 0
// to 3 are true.
py::array_t<bool> Elite(const World& Simulation)
{
    py::array_t<bool> Result(static_cast<py::ssize_t>(Simulation.SweeperCount()));
    // A new numpy array is not initialised, so the entries past the elite have to be set as well.
    std::fill_n(Result.mutable_data(), Result.size(), false);
    std::fill_n(Result.mutable_data(), Simulation.EliteCount(), true);
    return Result;
}

}

void BindWorldViews(py::class_<TSharedWorld>& Class)
{
    Class
        .def_property_readonly(
            "positions", PairsView<&World::PositionsX, &World::PositionsY>(),
            "Every sweeper's x and y on the 400 x 400 field: a read-only float64 view of shape (sweepers, 2) of the world's "
            "own storage, which follows the world as it steps and keeps it alive.")
        .def_property_readonly("headings", ColumnView<&World::Headings>(),
            "Every sweeper's heading in radians, not wrapped (it grows past 2 pi and below 0 as the sweeper turns, as the "
            "rotation of the programs' files does): heading r faces (-sin r, cos r). A read-only float64 view of shape "
            "(sweepers,).")
        .def_property_readonly(
            "fitness", ColumnView<&World::Fitness>(),
            "Mines swept by every sweeper in the running generation: a read-only float64 view of shape (sweepers,).")
        .def_property_readonly("mines", PairsView<&World::MinesX, &World::MinesY>(),
            "Every mine's x and y: a read-only float64 view of shape (iNumMines, 2) of the world's own storage.")
        .def_property_readonly(
            "weights", [](TSharedWorld& Shared) { return Held(Shared, &Weights); },
            "A copy of every sweeper's network weights, a float64 array of shape (sweepers, weights), a row each: layer by "
            "layer, neuron by neuron, bias last.")
        .def_property_readonly(
            "elite", [](TSharedWorld& Shared) { return Held(Shared, &Elite); },
            "A copy: a bool array of shape (sweepers,), true for the sweepers that carry an unchanged copy of the last "
            "generation's best.");
}
