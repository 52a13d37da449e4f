/*
 * Builds the texts of argument errors: short descriptions of Python values and the call signature
 * as a user writes it. CalledAs cuts the signature out of the docstring that pybind11 generated,
 * and RefuseArguments joins a signature with the arguments given and throws.
 */
#include "python/arguments.h"

namespace py = pybind11;

namespace {

constexpr size_t LongestShown = 40;

std::string TypeName(py::handle Value)
{
    return py::type::of(Value).attr("__name__").cast<std::string>();
}

// A value as a message shows it: its repr, or for a long one its type.
std::string Brief(py::handle Value)
{
    const std::string Shown = py::repr(Value).cast<std::string>();
    return Shown.size() <= LongestShown ? Shown : "<" + TypeName(Value) + ">";
}

}

std::string Described(py::handle Value)
{
    const std::string Shown = py::repr(Value).cast<std::string>();
    return Shown.size() <= LongestShown ? TypeName(Value) + " " + Shown : TypeName(Value);
}

// Cuts the docstring's first line down: "step(self: m.World, frames: int = 1) -> None" loses its
// return type, then "self: m.World, ", and becomes "World.step(frames: int = 1)". For a
// constructor the class name replaces "__init__".
std::string CalledAs(py::handle Class, const char* Name)
{
    std::string Line = py::getattr(Class, Name).attr("__doc__").cast<std::string>();
    Line = Line.substr(0, Line.find('\n'));
    Line = Line.substr(0, Line.rfind(" -> "));
    // self is the object the call is made on, not an argument the user writes.
    if (const size_t Self = Line.find("(self: "); Self != std::string::npos) {
        // When self is the only argument, the closing bracket is found instead of a comma and is
        // kept, giving "step()".
        const size_t Next = Line.find_first_of(",)", Self);
        Line.erase(Self + 1, Line[Next] == ',' ? Next + 2 - Self - 1 : Next - Self - 1);
    }
    const std::string ClassName = Class.attr("__name__").cast<std::string>();
    return Line.starts_with("__init__(") ? ClassName + Line.substr(8) : ClassName + "." + Line;
}

// Skipped leaves out leading positional arguments, such as a method's self.
void RefuseArguments(const std::string& Signature, const py::args& Given, const py::kwargs& Named, size_t Skipped)
{
    std::string Shown;
    for (size_t i = Skipped; i < Given.size(); ++i)
        Shown += (Shown.empty() ? "" : ", ") + Brief(Given[i]);
    for (const auto& [Key, Value] : Named)
        Shown += (Shown.empty() ? "" : ", ") + Key.cast<std::string>() + "=" + Brief(Value);
    throw TArgumentError(TArgumentError::TKind::Type, Signature + " does not take (" + Shown + ")");
}
