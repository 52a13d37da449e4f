/*
 * Makes the library's settings a Python value type. Numbers given from Python become text first
 * and go through the library's own parser, so replace follows the same rules as a settings file.
 * Reading a value goes the other way, through Value, which picks int or float by the key. Text()
 * is the common form behind comparison, repr and pickling, so these rely on FromText reading back
 * what Text writes.
 */
#include "python/bindings.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <string>

#include "minebots/settings.h"
#include "python/arguments.h"
#include "python/categorized_error.h"

namespace py = pybind11;
using namespace pybind11::literals;
using minebots::Settings;

namespace {

// A value as a settings file would hold it: text as it is, a number in its shortest exact form, also
// numpy's (a float32 by the double it stands for).
std::string SettingText(const std::string& Key, py::handle Value)
{
    if (py::isinstance<py::str>(Value))
        return Value.cast<std::string>();
    // Python's bool also counts as an index, so without the first test True would become "1".
    // Whole numbers are taken before the Real test below because they are Real too, and 60 would
    // come out as "60.0".
    if (!PyBool_Check(Value.ptr()) && PyIndex_Check(Value.ptr()))
        return py::str(py::int_(py::reinterpret_borrow<py::object>(Value))).cast<std::string>();
    // The repr of a Python float is the shortest text that reads back to the same double: 0.2
    // stays "0.2", while numpy's float32 0.2 becomes "0.20000000298023224". A Decimal is not a
    // Real and ends in the error below.
    if (!PyBool_Check(Value.ptr()) && py::isinstance(Value, py::module_::import("numbers").attr("Real")))
        return py::repr(py::float_(py::reinterpret_borrow<py::object>(Value))).cast<std::string>();
    throw TArgumentError(TArgumentError::TKind::Type, Key + " takes a number or text, not " + Described(Value));
}

// Whole-number settings read as Python ints.
py::object Value(const Settings& Of, const std::string& Key)
{
    try {
        if (Settings::IsInteger(Key))
            return py::int_(Of.GetInteger(Key));
        return py::float_(Of.Get(Key));
    } catch (const minebots::SettingsError& Unknown) {
        // Does not return, so this path needs no value. It turns the library's error into one that
        // Python code can also catch as a KeyError.
        RaiseUnknownSetting(Unknown);
    }
}

Settings Loaded(const minebots::LoadedSettings& Read)
{
    // Warnings go out before the settings do: where a filter makes them errors, Warn throws and
    // the caller gets no settings.
    Warn(Read.Warnings);
    return Read.Values;
}

}

void BindSettings(py::module_& Module)
{
    py::class_<Settings> Class(
        Module, "Settings", "The nineteen settings of a world, by their keys in Params.ini. Settings() are the shipped ones.");
    DefineConstructor(Class, "The shipped settings, as Params.ini holds them.", py::init<>());
    DefineStatic(Class, "load",
        "Reads a settings file by the programs' rules; what it cannot use is a SettingsWarning, or with strict a "
        "SettingsError. Raises FileError for a file that cannot be read.",
        [](const TArgument<std::filesystem::path>& Path, const TArgument<bool>& Strict) {
            return Loaded(Settings::Load(
                Path.Read("the settings file's path", "a path (str or os.PathLike)"), Strict.Read("strict", "True or False")));
        },
        "path"_a, py::kw_only(), "strict"_a = false);
    DefineStatic(Class, "from_text", "Reads settings text as load reads a file.",
        [](const TArgument<std::string>& Text, const TArgument<bool>& Strict) {
            return Loaded(Settings::FromText(Text.Read("the settings text", "text"), Strict.Read("strict", "True or False")));
        },
        "text"_a, py::kw_only(), "strict"_a = false);
    DefineStatic(Class, "keys", "The names of the settings, in the order of Params.ini.", &Settings::Keys);
    DefineMethod(Class, "replace",
        "A copy with settings changed by name, such as replace(iNumSweepers=60, dMutationRate=0.2); a value is a "
        "number or text by the file's rules (\"0x3C\"). Raises SettingsError for an unknown key or a value that "
        "cannot be read.",
        [](const Settings& Base, const py::kwargs& Overrides) {
            // Works on a copy that each override replaces with a new one, so Base stays as it was
            // and a bad key or value halfway through leaves nothing half changed for the caller.
            Settings Changed = Base;
            for (const auto& [Key, Given] : Overrides) {
                const auto Name = Key.cast<std::string>();
                Changed = Changed.With(Name, SettingText(Name, Given));
            }
            return Changed;
        });
    DefineMethod(Class, "as_dict", "Every setting's value by its key, in the order of Params.ini.", [](const Settings& Of) {
        py::dict Values;
        // Python dicts keep the order of insertion, so walking Keys() is what gives the result its
        // order.
        for (const std::string& Key : Settings::Keys())
            Values[py::str(Key)] = Value(Of, Key);
        return Values;
    });
    DefineMethod(Class, "text", "The settings as the text of a settings file.", &Settings::Text);
    DefineMethod(Class, "validate", "Raises SettingsError when these settings cannot make a world.", &Settings::Validate);
    Class
        .def(
            "__getitem__",
            [](const Settings& Of, const TArgument<std::string>& Key) { return Value(Of, Key.Read("a setting's key", "text")); },
            "key"_a,
            "The value of a setting: an int for the whole-number settings (their keys begin with i), else a float. Raises "
            "UnknownSettingError, a KeyError, naming the nearest key.")
        .def(
            "__eq__", [](const Settings& A, const Settings& B) { return A.Text() == B.Text(); }, py::is_operator(),
            "Whether two settings hold the same values.")
        .def("__repr__",
            [](const Settings& Of) {
                // repr quotes the text and escapes its line breaks, so the whole expression stays
                // on one line and can be evaluated.
                return "minebots.Settings.from_text(" + py::repr(py::str(Of.Text())).cast<std::string>() + ")";
            },
            "An expression that makes these settings again.")
        .def(py::pickle([](const Settings& Of) { return Of.Text(); },
            [](const std::string& Text) { return Settings::FromText(Text).Values; }));
}
