/*
 * Carries a batch between Python and the library. A BatchPlan is built first; run_one or run_batch
 * turns it into (best, average) pairs of numpy arrays, and summary_csv takes such pairs back
 * together with the plan. Both run functions let go of the GIL while the simulation works and hold
 * it again before they make arrays.
 */
#include "python/bindings.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <future>

#include "minebots/batch.h"
#include "python/arguments.h"
#include "python/categorized_error.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

using TAxes = std::vector<std::pair<std::string, std::vector<std::string>>>;
// (best, average) of one run, as numpy arrays.
py::tuple Arrays(const minebots::RunHistory& History)
{
    // Given no base object, pybind11 copies the numbers into the new array, so the result stays
    // valid after History is gone.
    return py::make_tuple(py::array_t<double>(static_cast<py::ssize_t>(History.Best.size()), History.Best.data()),
        py::array_t<double>(static_cast<py::ssize_t>(History.Average.size()), History.Average.data()));
}

}

void BindBatch(py::module_& Module)
{
    py::class_<minebots::BatchPlan>(Module, "BatchPlan", "Every combination of grid values and seeds, seeds innermost.")
        .def(py::init([](const TArgument<minebots::Settings>& Base, const TArgument<std::vector<uint64_t>>& Seeds,
                          const TArgument<TAxes>& Axes, const TArgument<bool>& SameFields) {
            std::vector<minebots::GridAxis> Grid;
            for (const auto& [Key, Values] : Axes.Read("the grid", "a dict of a setting's key: its values"))
                Grid.push_back({Key, Values});
            const minebots::Settings Read = Base.Read("the settings", "minebots.Settings");
            const std::vector<uint64_t> Planted = Seeds.Read("the seeds", "whole numbers from 0 to 2**64 - 1");
            const bool Same = SameFields.Read("same_fields", "True or False");
            // The arguments are read before this call, so the category goes only to what the plan
            // itself refuses; a SettingsError or FileError keeps its own class.
            return Categorized(
                "ArgumentValueError", [&] { return minebots::BatchPlan(Read, Planted, std::move(Grid), Same); });
        }),
            "settings"_a, "seeds"_a, "grid"_a, "same_fields"_a = false,
            "The runs of a batch, in order: every combination of the grid's values, a sequence of (key, values), each "
            "with every seed; with same_fields the runs of one seed meet the same fields. Raises ArgumentValueError for "
            "a seed, a key or one of a key's values given twice and for a key without values.")
        .def_property_readonly("names",
            [](const minebots::BatchPlan& Plan) {
                std::vector<std::string> Names;
                for (const minebots::BatchRun& Run : Plan.Runs())
                    Names.push_back(Run.Name);
                return Names;
            },
            "Every run's name, such as dMutationRate=0.2,seed=3, in run order.")
        .def(
            "summary_csv",
            [](const minebots::BatchPlan& Plan,
                const std::vector<std::pair<std::vector<double>, std::vector<double>>>& Histories) {
                std::vector<minebots::RunHistory> Runs;
                Runs.reserve(Histories.size());
                for (const auto& [Best, Average] : Histories)
                    Runs.push_back({Best, Average});
                return minebots::SummaryCsv(Plan, Runs);
            },
            "histories"_a,
            "The text of summary.csv from every run's (best, average), in run order; raises Error unless there is one for "
            "each run.");
    Module.def(
        "run_one",
        [](const minebots::BatchPlan& Plan, size_t Run, int32_t Generations) {
            // The lambda bounds the time without the GIL: Free is destroyed when it returns or
            // throws, so Arrays can create Python objects afterwards.
            const minebots::RunHistory History = [&] {
                const py::gil_scoped_release Free;
                return minebots::RunOne(Plan, Run, Generations);
            }();
            return Arrays(History);
        },
        "plan"_a, "run"_a, "generations"_a,
        "One run of a plan, by its number in run order: its (best, average) fitness of every generation, as "
        "World.history gives it. Raises IndexError for a run past the last.");
    Module.def(
        "run_batch",
        [](const minebots::BatchPlan& Plan, int32_t Generations, size_t Jobs) {
            // The batch runs on threads of its own, so that this one can take Ctrl+C, which only the
            // main thread hears, and stop the runs between two frames.
            std::atomic<bool> Stop = false;
            // The launch policy matters: for a deferred task wait_for would never answer ready,
            // and the loop below would not end. Batch is declared after Stop, so on an early exit
            // its destructor, which waits for the task, runs while Stop still exists.
            std::future<std::vector<minebots::RunHistory>> Batch = std::async(std::launch::async,
                [&] { return minebots::RunBatch(Plan, Generations, Jobs, [&] { return Stop.load(); }); });
            // Waits up to 50 ms with the GIL free for other Python threads, or less if the batch
            // ends sooner; the GIL is back before PyErr_CheckSignals, which needs it.
            const auto Ended = [&] {
                const py::gil_scoped_release Free;
                return Batch.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready;
            };
            while (!Ended())
                if (PyErr_CheckSignals() != 0) {
                    // The flag has to be set before the wait, or the wait would last for the whole
                    // batch. The task refers to Plan and to locals of this call, so it must be
                    // over before the call is left.
                    Stop = true;
                    {
                        const py::gil_scoped_release Free;
                        Batch.wait();
                    }
                    // Picks up the exception that the signal handler left pending, such as
                    // KeyboardInterrupt; the batch's own result or error is dropped, as get() is
                    // not reached.
                    throw py::error_already_set();
                }
            // Rethrows on the calling thread whatever RunBatch threw on the other one.
            const std::vector<minebots::RunHistory> Histories = Batch.get();
            py::list Result;
            for (const minebots::RunHistory& History : Histories)
                Result.append(Arrays(History));
            return Result;
        },
        "plan"_a, "generations"_a, "jobs"_a,
        "Every run of a plan on jobs threads (0: one per core), in run order, as run_one gives each. Raises Error naming "
        "the first run that failed; Ctrl+C stops the runs between two frames.");
}
