/*
 * Wraps a std::vector of doubles behind 32-bit counts and indices. GetValue and SetValue check the
 * index against the current count on each call, while Values gives a view without that check.
 */
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/foundation/faults.h"

// An ordered, growable sequence of doubles, handled by value.
class TVector {
public:
    TVector() = default;
    explicit TVector(std::span<const double> Values) : FValues(Values.begin(), Values.end()) {}
    void Add(double Value) { FValues.push_back(Value); }
    void Assign(const TVector& Source) { FValues = Source.FValues; }
    void Clear() { FValues.clear(); }
    // Changes the capacity, not Count(). A negative Count turns into a huge size_t, and reserve
    // then throws std::length_error.
    void Reserve(int32_t Count) { FValues.reserve(static_cast<size_t>(Count)); }
    int32_t Count() const { return static_cast<int32_t>(FValues.size()); }
    double GetValue(int32_t Index) const
    {
        CheckIndex(Index, Count());
        return FValues[static_cast<size_t>(Index)];
    }
    void SetValue(int32_t Index, double Value)
    {
        CheckIndex(Index, Count());
        FValues[static_cast<size_t>(Index)] = Value;
    }

    // Read-only view for loops that have checked their bounds once.
    std::span<const double> Values() const { return FValues; }

    // Compares element by element, so a vector holding a NaN is unequal even to itself.
    friend bool operator==(const TVector&, const TVector&) = default;

private:
    std::vector<double> FValues;
};
