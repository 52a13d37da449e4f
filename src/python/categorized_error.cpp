/*
 * Maps C++ exceptions to the Python classes of minebots._errors and reader's warnings to Python
 * warnings. Once RegisterErrors has run, pybind11 passes exceptions that leave a bound function to
 * Translate, which picks a class by type and sets Python's error through Raise.
 * RaiseUnknownSetting bypasses that choice, because its class depends on the call and not on the
 * exception's type.
 */
#include "python/categorized_error.h"

#include "python/arguments.h"

#include <exception>
#include <initializer_list>
#include <utility>

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

py::object ErrorClass(const char* Name)
{
    return py::module_::import("minebots._errors").attr(Name);
}

void Raise(const char* Name, const char* Message, std::initializer_list<std::pair<const char*, std::string>> Details = {})
{
    const py::object Class = ErrorClass(Name);
    const py::object Raised = Class(Message);
    for (const auto& [Attribute, Value] : Details)
        Raised.attr(Attribute) = Value;
    PyErr_SetObject(Class.ptr(), Raised.ptr());
}

void RaiseSettingsError(const char* Name, const minebots::SettingsError& Error)
{
    Raise(Name, Error.what(), {{"key", Error.Key()}, {"value", Error.Value()}});
}

void Translate(std::exception_ptr Failure)
{
    try {
        // An exception that no handler below names leaves this function again, and pybind11 offers
        // it to the next translator. TCategorizedError derives from minebots::Error, so its
        // handler must come before the last one.
        std::rethrow_exception(std::move(Failure));
    } catch (const TArgumentError& Error) {
        Raise(Error.Kind == TArgumentError::TKind::Type ? "ArgumentTypeError" : "ArgumentValueError", Error.what());
    } catch (const minebots::SettingsError& Error) {
        RaiseSettingsError("SettingsError", Error);
    } catch (const minebots::FileError& Error) {
        Raise("FileError", Error.what(), {{"path", Error.Path()}, {"reason", Error.Reason()}});
    } catch (const TCategorizedError& Error) {
        Raise(Error.Category(), Error.what());
    } catch (const minebots::Error& Error) {
        Raise("Error", Error.what());
    }
}

}

void RaiseUnknownSetting(const minebots::SettingsError& Unknown)
{
    RaiseSettingsError("UnknownSettingError", Unknown);
    // Raise only sets Python's error indicator; this exception takes it over and carries it
    // through the C++ frames.
    throw py::error_already_set();
}

void RegisterErrors()
{
    py::register_exception_translator(&Translate);
}

void Warn(const std::vector<minebots::Warning>& Warnings)
{
    const py::object Category = ErrorClass("SettingsWarning");
    const py::object WarnAbout = py::module_::import("warnings").attr("warn");
    for (const minebots::Warning& Found : Warnings) {
        // As the programs word it: "FILE: line N: TEXT"; the count of the rest has neither.
        std::string Message = Found.File.empty() ? "" : Found.File + ": ";
        if (Found.Line > 0)
            Message += "line " + std::to_string(Found.Line) + ": ";
        Message += Found.Text;
        const py::object Raised = Category(Message);
        Raised.attr("file") = Found.File;
        Raised.attr("line") = Found.Line;
        // Given an instance, warn takes the category from its class. Under a filter that turns
        // warnings into errors this throws, and the remaining warnings are not issued.
        WarnAbout(Raised);
    }
}
