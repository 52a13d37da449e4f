/*
 * Brings the world's pictures to Python as arrays and its recordings to disk as files. Both
 * functions turn the caller's words and switches into the library's option structures first and
 * only then enter the world through Freely, so a misspelt view or layout fails before any drawing
 * or running. Render reads the world, while Record runs it forward.
 */
#include "python/bindings.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "python/arguments.h"
#include "python/categorized_error.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

minebots::View ViewNamed(const std::string& Name)
{
    if (Name == "field")
        return minebots::View::Field;
    if (Name == "graph")
        return minebots::View::Graph;
    throw TArgumentError(TArgumentError::TKind::Value, "view is \"" + Name + "\"; it can be field or graph");
}

py::array_t<uint8_t> Render(TSharedWorld& Shared, const std::string& View, bool Legend, bool Caption)
{
    const minebots::PictureOptions Options{ViewNamed(View), Legend, Caption};
    const minebots::Picture Picture = Freely(Shared, [&](const minebots::World& Simulation) {
        return Simulation.Render(minebots::PixelFormat::Rgb, Options);
    });
    // Rows come first, as numpy images have it: a picture 400 wide and 300 high becomes (300, 400,
    // 3), 360000 bytes. The copy below goes by the length of Picture.Pixels, which therefore has
    // to equal height * width * 3.
    py::array_t<uint8_t> Pixels({Picture.Height, Picture.Width, 3});
    std::copy(Picture.Pixels.begin(), Picture.Pixels.end(), Pixels.mutable_data());
    return Pixels;
}

// What the library refuses of a recording's choices (its generations, its file's name) is an
// ArgumentValueError; a file that cannot be written stays a FileError.
void Record(TSharedWorld& Shared, const TArgument<std::filesystem::path>& Given, const TArgument<std::vector<int32_t>>& Listed,
    const std::string& Layout, int32_t Every, bool Trails, bool Legend, bool Caption)
{
    const std::filesystem::path Path = Given.Read("the recording's path", "a path (str or os.PathLike)");
    const std::vector<int32_t> Generations = Listed.Read("the generations", "a list of whole numbers");
    if (Layout != "sequence" && Layout != "side")
        throw TArgumentError(TArgumentError::TKind::Value, "layout is \"" + Layout + "\"; it can be sequence or side");
    // Whatever is not "side" becomes Sequence here, which is right only because the check above
    // has let through just the two names. A new layout needs a change in both places.
    const minebots::RecordOptions Options{
        Generations, Layout == "side" ? minebots::Layout::Side : minebots::Layout::Sequence, Every, Trails, Legend, Caption};
    // Categorized sits inside Freely, so it renames only errors that come from Record itself.
    Freely(Shared, [&](minebots::World& Simulation) { Categorized("ArgumentValueError", [&] { Simulation.Record(Path, Options); }); });
}

}

void BindFieldPictures(py::class_<TSharedWorld>& Class)
{
    DefineMethod(Class, "render",
        "The field (view \"field\") or the fitness graph (\"graph\") as a uint8 RGB array of shape (height, width, 3), "
        "with the legend and the caption on request; with the defaults, the picture that minebots-headless --png-field "
        "writes.",
        &Render, "view"_a = "field", "legend"_a = false, "caption"_a = false);
    // The Python defaults are taken from the library's own, so a change there shows here too.
    // pybind11 converts them to Python objects while binding, so this local may go afterwards. The
    // layout is the exception: its default is spelt out as text.
    const minebots::RecordOptions Defaults;
    DefineMethod(Class, "record",
        "Runs the world from its state through the last generation listed and records the listed generations' frames, as "
        "minebots-headless --record writes them: to FILE.gif, or to FILE.webm (VP8) in a build with WebM (the package "
        "records GIF only unless built with MINEBOTS_WEBM=ON). Each generation listed is the one that runs after that "
        "many completed generations, in increasing order; they follow one another (layout \"sequence\") or stand side by "
        "side (\"side\"), every Nth frame of each, with trails, the legend and the caption unless turned off. Raises "
        "ArgumentValueError for a generation that has begun or a name of another kind, FileError for a file that cannot "
        "be written.",
        &Record, "path"_a, "generations"_a = Defaults.Generations, "layout"_a = "sequence", "every"_a = Defaults.Every,
        "trails"_a = Defaults.Trails, "legend"_a = Defaults.Legend, "caption"_a = Defaults.Caption);
}
