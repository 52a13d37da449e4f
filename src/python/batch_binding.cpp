/*
 * Gives Python the batch plan, the runs and the summary. Python's lists and pairs become the
 * library's own types on the way in, and histories become numpy arrays on the way out. The runs
 * themselves work without the GIL, so other Python threads go on meanwhile; it is held again
 * before a Python object is made.
 */
#include "python/batch_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "minebots/batch.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

using TAxes = std::vector<std::pair<std::string, std::vector<std::string>>>;
// (best, average) of one run, as numpy arrays.
py::tuple Arrays(const minebots::RunHistory& History)
{
    // Given no owner, array_t copies the numbers, so the arrays outlive History, which is a local
    // of the callers.
    return py::make_tuple(py::array_t<double>(static_cast<py::ssize_t>(History.Best.size()), History.Best.data()),
        py::array_t<double>(static_cast<py::ssize_t>(History.Average.size()), History.Average.data()));
}

}

void BindBatch(py::module_& Module)
{
    py::class_<minebots::BatchPlan>(Module, "BatchPlan", "Every combination of grid values and seeds, seeds innermost.")
        .def(py::init([](const minebots::Settings& Base, std::vector<uint64_t> Seeds, const TAxes& Axes) {
            // The key and value pairs from Python are copied into the library's axes in the order
            // given.
            std::vector<minebots::GridAxis> Grid;
            for (const auto& [Key, Values] : Axes)
                Grid.push_back({Key, Values});
            return minebots::BatchPlan(Base, std::move(Seeds), std::move(Grid));
        }),
            "settings"_a, "seeds"_a, "grid"_a)
        .def_property_readonly("names",
            [](const minebots::BatchPlan& Plan) {
                std::vector<std::string> Names;
                // Names follow the order of Plan.Runs(), so entry k names run k.
                for (const minebots::BatchRun& Run : Plan.Runs())
                    Names.push_back(Run.Name);
                return Names;
            })
        .def(
            "summary_csv",
            [](const minebots::BatchPlan& Plan,
                const std::vector<std::pair<std::vector<double>, std::vector<double>>>& Histories) {
                // Each (best, average) pair, the shape that run_one returns, is turned back into a
                // RunHistory.
                std::vector<minebots::RunHistory> Runs;
                Runs.reserve(Histories.size());
                for (const auto& [Best, Average] : Histories)
                    Runs.push_back({Best, Average});
                return minebots::SummaryCsv(Plan, Runs);
            },
            "histories"_a);
    Module.def(
        "run_one",
        [](const minebots::BatchPlan& Plan, size_t Run, int32_t Generations) {
            // The lambda ends the release as soon as the run is over, also when it throws: Arrays
            // and the error translation both need the GIL.
            const minebots::RunHistory History = [&] {
                const py::gil_scoped_release Free;
                return minebots::RunOne(Plan, Run, Generations);
            }();
            return Arrays(History);
        },
        "plan"_a, "run"_a, "generations"_a);
    Module.def(
        "run_batch",
        [](const minebots::BatchPlan& Plan, int32_t Generations, size_t Jobs) {
            const std::vector<minebots::RunHistory> Histories = [&] {
                const py::gil_scoped_release Free;
                return minebots::RunBatch(Plan, Generations, Jobs);
            }();
            // One (best, average) tuple for each history, in the order RunBatch returned them.
            py::list Result;
            for (const minebots::RunHistory& History : Histories)
                Result.append(Arrays(History));
            return Result;
        },
        "plan"_a, "generations"_a, "jobs"_a);
}
