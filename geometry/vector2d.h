#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/errors.h"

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

// The list that owns the mines: mines are moved, never removed.
class TSVector2DList {
public:
    // Appends a vector (0, 0); the reference holds until the next AddNew.
    TSVector2D& AddNew() { return Items.emplace_back(); }
    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    TSVector2D& GetItem(int32_t Index)
    {
        CheckIndex(Index, Count());
        return Items[static_cast<size_t>(Index)];
    }
    const TSVector2D& GetItem(int32_t Index) const
    {
        CheckIndex(Index, Count());
        return Items[static_cast<size_t>(Index)];
    }

private:
    std::vector<TSVector2D> Items;
};
