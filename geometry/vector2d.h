#pragma once

#include <cstdint>
#include <vector>

// A point or direction in the plane, changed in place; X is always computed before Y.
class TSVector2D {
public:
    double Y = 0;
    double X = 0;

    TSVector2D() = default;
    TSVector2D(double X, double Y) : Y(Y), X(X) {}

    void Add(const TSVector2D& Other);
    void Subtract(const TSVector2D& Other);
    void Scale(double Factor);
    double Length() const;
    // Divides both coordinates by the length of the unchanged vector.
    void Normalize();
    void Assign(const TSVector2D& Source);
    void SetX(double Value) { X = Value; }
    void SetY(double Value) { Y = Value; }
};

// The list that owns the mines: mines are moved, never removed.
class TSVector2DList {
public:
    // Appends a vector (0, 0); the reference holds until the next AddNew.
    TSVector2D& AddNew();
    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    TSVector2D& GetItem(int32_t Index);
    const TSVector2D& GetItem(int32_t Index) const;

private:
    std::vector<TSVector2D> Items;
};
