#pragma once

#include <cmath>

#include "core/foundation/faults.h"

// A point or direction in the plane, changed in place; X is always computed
// before Y. Defined here, since every frame runs these thousands of times.
class TSVector2D {
public:
    double Y = 0;
    double X = 0;

    TSVector2D() = default;
    TSVector2D(double XValue, double YValue) : Y(YValue), X(XValue) {}

    void Add(const TSVector2D& Other)
    {
        X = X + Other.X;
        Y = Y + Other.Y;
    }
    void Subtract(const TSVector2D& Other)
    {
        X = X - Other.X;
        Y = Y - Other.Y;
    }
    void Scale(double Factor)
    {
        X = X * Factor;
        Y = Y * Factor;
    }
    double Length() const { return std::sqrt(SquaredLength()); }
    double SquaredLength() const { return X * X + Y * Y; }
    // Divides both coordinates by the length of the unchanged vector.
    void Normalize()
    {
        const double Divisor = Length();
        if (Divisor == 0)
            RaiseDivisionError(X);
        X = X / Divisor;
        Y = Y / Divisor;
    }
    void Assign(const TSVector2D& Source)
    {
        X = Source.X;
        Y = Source.Y;
    }
    void SetX(double Value) { X = Value; }
    void SetY(double Value) { Y = Value; }
};
