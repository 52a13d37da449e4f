#include "python/field_picture.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

minebots::View ViewNamed(const std::string& Name)
{
    if (Name == "field")
        return minebots::View::Field;
    if (Name == "graph")
        return minebots::View::Graph;
    throw py::value_error("view is \"" + Name + "\"; it can be field or graph");
}

py::array_t<uint8_t> Render(TSharedWorld& Shared, const std::string& View, bool Legend, bool Caption)
{
    const minebots::PictureOptions Options{ViewNamed(View), Legend, Caption};
    const minebots::Picture Picture = Freely(Shared, [&](const minebots::World& Simulation) {
        return Simulation.Render(minebots::PixelFormat::Rgb, Options);
    });
    py::array_t<uint8_t> Pixels({Picture.Height, Picture.Width, 3});
    std::copy(Picture.Pixels.begin(), Picture.Pixels.end(), Pixels.mutable_data());
    return Pixels;
}

void Record(TSharedWorld& Shared, const std::filesystem::path& Path, const std::vector<int32_t>& Generations,
    const std::string& Layout, int32_t Every, bool Trails, bool Legend, bool Caption)
{
    if (Layout != "sequence" && Layout != "side")
        throw py::value_error("layout is \"" + Layout + "\"; it can be sequence or side");
    const minebots::RecordOptions Options{
        Generations, Layout == "side" ? minebots::Layout::Side : minebots::Layout::Sequence, Every, Trails, Legend, Caption};
    Freely(Shared, [&](minebots::World& Simulation) { Simulation.Record(Path, Options); });
}

}

void BindFieldPictures(py::class_<TSharedWorld>& Class)
{
    Class.def("render", &Render, "view"_a = "field", "legend"_a = false, "caption"_a = false,
        "The field or the fitness graph as an RGB array (height x width x 3); with the defaults, the picture that "
        "minebots-headless --png-field writes.");
    const minebots::RecordOptions Defaults;
    Class.def("record", &Record, "path"_a, "generations"_a = Defaults.Generations, "layout"_a = "sequence",
        "every"_a = Defaults.Every, "trails"_a = Defaults.Trails, "legend"_a = Defaults.Legend, "caption"_a = Defaults.Caption,
        "Runs the world from its state through the last generation listed and records the listed generations' frames "
        "as a GIF, as minebots-headless --record writes it: generations one after the other (layout \"sequence\") or "
        "side by side (\"side\"), every Nth frame.");
}
