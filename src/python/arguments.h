#pragma once

#include <pybind11/pybind11.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

// An argument that a user may pass wrongly, as a TArgumentError{Type} or {Value}: the module raises
// them as minebots.ArgumentTypeError and ArgumentValueError, never with pybind11's list of overloads.
struct TArgumentError : std::runtime_error {
    enum class TKind { Type, Value };
    TArgumentError(TKind Of, const std::string& Message) : std::runtime_error(Message), Kind(Of) {}
    TKind Kind;
};

// The words for a value in a message: its type's name and, if short, its repr.
std::string Described(pybind11::handle Value);

template <typename T> constexpr bool IsNumber = std::is_arithmetic_v<T>;
template <typename T> constexpr bool IsNumber<std::optional<T>> = std::is_arithmetic_v<T>;

// An argument of type T taken as the caller gave it, so that Read converts it by pybind11's rules
// and says which argument was wrong. Signatures still show T.
template <typename T> struct TArgument {
    pybind11::object Given;
    // Raises a TArgumentError: "WHAT must be KIND, not TYPE VALUE"; of Value where a whole number
    // does not fit a number's range (a negative seed), of Type otherwise.
    T Read(const std::string& What, const char* Kind) const
    {
        pybind11::detail::make_caster<T> Caster;
        if (!Caster.load(Given, true)) {
            const bool OutOfRange = IsNumber<T> && PyLong_Check(Given.ptr()) && !PyBool_Check(Given.ptr());
            throw TArgumentError(OutOfRange ? TArgumentError::TKind::Value : TArgumentError::TKind::Type,
                What + " must be " + Kind + ", not " + Described(Given));
        }
        return pybind11::detail::cast_op<T>(std::move(Caster));
    }
};

enum class TBinding { Method, Static, Constructor };

// The signature that pybind11 wrote for Name of Class, as a user calls it: "World.step(frames: int = 1)".
std::string CalledAs(pybind11::handle Class, const char* Name);

// Raises a TArgumentError{Type}: "SIGNATURE does not take (GIVEN)".
[[noreturn]] void RefuseArguments(const std::string& Signature, const pybind11::args& Given, const pybind11::kwargs& Named,
    size_t Skipped);

// Gives Name, bound on Class without a docstring, a last overload that pybind11 reaches only when the
// arguments do not fit (one missing, one too many, a misspelt keyword): it raises ArgumentTypeError
// with the signature instead of pybind11's list of overloads. The docstring is the signature and Doc.
template <typename TClass> void GuardArguments(TClass& Class, const char* Name, TBinding Kind, const std::string& Doc)
{
    const std::string Signature = CalledAs(Class, Name);
    const std::string Bare = pybind11::getattr(Class, Name).attr("__doc__").template cast<std::string>();
    const std::string Documented = Bare.substr(0, Bare.find('\n')) + "\n\n" + Doc;
    pybind11::options Plain;
    Plain.disable_function_signatures();
    switch (Kind) {
    case TBinding::Method:
        // self comes first among what was given
        Class.def(
            Name, [Signature](const pybind11::args& Given, const pybind11::kwargs& Named) { RefuseArguments(Signature, Given, Named, 1); },
            Documented.c_str());
        break;
    case TBinding::Static:
        Class.def_static(
            Name, [Signature](const pybind11::args& Given, const pybind11::kwargs& Named) { RefuseArguments(Signature, Given, Named, 0); },
            Documented.c_str());
        break;
    case TBinding::Constructor:
        Class.def(pybind11::init([Signature](const pybind11::args& Given, const pybind11::kwargs& Named)
                                     -> std::unique_ptr<typename TClass::type> { RefuseArguments(Signature, Given, Named, 0); }),
            Documented.c_str());
        break;
    }
}

// Bind Function as a method, a static method or (with a pybind11::init) the constructor of Class,
// with its arguments guarded and Doc under its signature.
template <typename TClass, typename TFunction, typename... TExtra>
void DefineMethod(TClass& Class, const char* Name, const std::string& Doc, TFunction&& Function, const TExtra&... Extra)
{
    Class.def(Name, std::forward<TFunction>(Function), Extra...);
    GuardArguments(Class, Name, TBinding::Method, Doc);
}

template <typename TClass, typename TFunction, typename... TExtra>
void DefineStatic(TClass& Class, const char* Name, const std::string& Doc, TFunction&& Function, const TExtra&... Extra)
{
    Class.def_static(Name, std::forward<TFunction>(Function), Extra...);
    GuardArguments(Class, Name, TBinding::Static, Doc);
}

template <typename TClass, typename TInit, typename... TExtra>
void DefineConstructor(TClass& Class, const std::string& Doc, TInit&& Init, const TExtra&... Extra)
{
    Class.def(std::forward<TInit>(Init), Extra...);
    GuardArguments(Class, "__init__", TBinding::Constructor, Doc);
}

namespace pybind11::detail {

template <typename T> struct type_caster<TArgument<T>> {
    PYBIND11_TYPE_CASTER(TArgument<T>, make_caster<T>::name);
    bool load(handle Source, bool /*Convert*/)
    {
        value.Given = reinterpret_borrow<object>(Source);
        return true;
    }
    static handle cast(const TArgument<T>& Argument, return_value_policy, handle) { return Argument.Given.inc_ref(); }
};

}
