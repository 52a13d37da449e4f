/*
 * Reads values out of a parsed JSON document, checking the kind of each first and throwing
 * minebots::Error with its path if it is wrong. The operator[] and At go one level down and
 * lengthen the path; the typed readers end the descent. A field refers to its value and does not
 * own it, so the document must outlive it.
 */
#include "io/checkpoint/json_field.h"

#include <cmath>

#include "core/foundation/faults.h"

TJsonField TJsonField::operator[](const char* Key) const
{
    if (!FValue.is_object())
        Fail("is not an object");
    const auto Found = FValue.find(Key);
    // A member of the root has no dot in front: "settings", then "settings.dBias".
    const std::string Where = FWhere.empty() ? Key : FWhere + '.' + Key;
    if (Found == FValue.end())
        throw minebots::Error(Where + " is missing");
    return {*Found, Where};
}

TJsonField TJsonField::At(size_t Index) const
{
    return {FValue[Index], FWhere + '[' + std::to_string(Index) + ']'};
}

size_t TJsonField::Size() const
{
    if (!FValue.is_array())
        Fail("is not an array");
    return FValue.size();
}

void TJsonField::ExpectSize(size_t Expected, const char* What) const
{
    const size_t Actual = Size();
    if (Actual != Expected)
        Fail("has " + std::to_string(Actual) + " entries, but " + What + " " + std::to_string(Expected));
}

double TJsonField::Real() const
{
    if (!FValue.is_number())
        Fail("is not a number");
    const double Value = FValue.get<double>();
    if (!std::isfinite(Value))
        Fail("is not a finite number");
    return Value;
}

int64_t TJsonField::Integer(int64_t Low, int64_t High) const
{
    // An unsigned value is compared as unsigned, so 2^63 is refused instead of turning negative in
    // the conversion to int64_t. High must therefore not be negative. The later reads as int64_t
    // happen only once the value is known to fit.
    const bool InRange = FValue.is_number_unsigned() ? FValue.get<uint64_t>() <= static_cast<uint64_t>(High)
                                                     : FValue.is_number_integer() && FValue.get<int64_t>() <= High;
    if (!InRange || FValue.get<int64_t>() < Low)
        Fail("is not an integer from " + std::to_string(Low) + " to " + std::to_string(High));
    return FValue.get<int64_t>();
}

uint64_t TJsonField::Word() const
{
    if (!FValue.is_number_unsigned())
        Fail("is not an unsigned 64-bit integer");
    return FValue.get<uint64_t>();
}

std::string TJsonField::Text() const
{
    if (!FValue.is_string())
        Fail("is not a string");
    return FValue.get<std::string>();
}

bool TJsonField::Flag() const
{
    if (!FValue.is_boolean())
        Fail("is not true or false");
    return FValue.get<bool>();
}

void TJsonField::Fail(const std::string& What) const
{
    throw minebots::Error((FWhere.empty() ? "the document" : FWhere) + ' ' + What);
}
