#include "python/field_picture.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <string>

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

}

void BindFieldPictures(py::class_<TSharedWorld>& Class)
{
    Class.def("render", &Render, "view"_a = "field", "legend"_a = false, "caption"_a = false,
        "The field or the fitness graph as an RGB array (height x width x 3); with the defaults, the picture that "
        "minebots-headless --png-field writes.");
}
