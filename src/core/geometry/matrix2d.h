#pragma once

#include <span>

#include "minebots/canvas.h"

// The interface's point.
using TShapePoint = minebots::Point;

// Row by row; row 3 carries the translation.
struct TMatrix3x3 {
    double M11, M12, M13;
    double M21, M22, M23;
    double M31, M32, M33;
};

// Points are row vectors to the left of the matrix, so operations act in the
// order in which they were called.
class T2DMatrix {
public:
    TMatrix3x3 Matrix{};

    T2DMatrix() { Identity(); }

    void Identity();
    // Matrix := Matrix x Other.
    void Multiply(TMatrix3x3 Other);
    void Scale(double XFactor, double YFactor);
    void Rotate(double Angle);
    void Translate(double XOffset, double YOffset);
    void TransformPoints(std::span<TShapePoint> Points) const;
};
