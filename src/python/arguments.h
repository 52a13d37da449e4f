#pragma once

#include <pybind11/pybind11.h>
#include <stdexcept>
#include <string>
#include <utility>

// An argument that a user may pass wrongly, as a TArgumentError{Type} or {Value}: the module raises
// them as minebots.ArgumentTypeError and ArgumentValueError, never with pybind11's list of overloads.
struct TArgumentError : std::runtime_error {
    enum class TKind { Type, Value };
    TArgumentError(TKind Of, const std::string& Message) : std::runtime_error(Message), Kind(Of) {}
    TKind Kind;
};

// The words for a value in a message: its type's name and, if short, its repr.
inline std::string Described(pybind11::handle Value)
{
    const std::string Type = pybind11::type::of(Value).attr("__name__").cast<std::string>();
    const std::string Shown = pybind11::repr(Value).cast<std::string>();
    return Shown.size() <= 40 ? Type + " " + Shown : Type;
}

// An argument of type T taken as the caller gave it, so that Read converts it by pybind11's rules
// and says which argument was wrong. Signatures still show T.
template <typename T> struct TArgument {
    pybind11::object Given;
    // Raises a TArgumentError{Type}: "WHAT must be KIND, not TYPE VALUE".
    T Read(const std::string& What, const char* Kind) const
    {
        pybind11::detail::make_caster<T> Caster;
        if (!Caster.load(Given, true))
            throw TArgumentError(TArgumentError::TKind::Type, What + " must be " + Kind + ", not " + Described(Given));
        return pybind11::detail::cast_op<T>(std::move(Caster));
    }
};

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
