/*
 * Accumulates an affine transform by multiplying each new operation onto the right of Matrix, then
 * applies it to points in place. Translate(1, 0) and then Scale(2, 2) take (0, 0) to (2, 0); the
 * reverse order gives (1, 0).
 */
#include "core/geometry/matrix2d.h"

#include "core/math/deterministic_math.h"

void T2DMatrix::Identity()
{
    Matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

void T2DMatrix::Multiply(TMatrix3x3 Other)
{
    const TMatrix3x3& A = Matrix;
    const TMatrix3x3& B = Other;
    const TMatrix3x3 Product = {
        A.M11 * B.M11 + A.M12 * B.M21 + A.M13 * B.M31,
        A.M11 * B.M12 + A.M12 * B.M22 + A.M13 * B.M32,
        A.M11 * B.M13 + A.M12 * B.M23 + A.M13 * B.M33,
        A.M21 * B.M11 + A.M22 * B.M21 + A.M23 * B.M31,
        A.M21 * B.M12 + A.M22 * B.M22 + A.M23 * B.M32,
        A.M21 * B.M13 + A.M22 * B.M23 + A.M23 * B.M33,
        A.M31 * B.M11 + A.M32 * B.M21 + A.M33 * B.M31,
        A.M31 * B.M12 + A.M32 * B.M22 + A.M33 * B.M32,
        A.M31 * B.M13 + A.M32 * B.M23 + A.M33 * B.M33,
    };
    // Stored only now, since A refers to Matrix and each entry needs the old values.
    Matrix = Product;
}

void T2DMatrix::Scale(double XFactor, double YFactor)
{
    Multiply({XFactor, 0, 0, 0, YFactor, 0, 0, 0, 1});
}

void T2DMatrix::Rotate(double Angle)
{
    double Sin;
    double Cos;
    DeterministicSinCos(Angle, Sin, Cos);
    // A positive angle turns (1, 0) towards (0, 1), to (Cos, Sin).
    Multiply({Cos, Sin, 0, -Sin, Cos, 0, 0, 0, 1});
}

void T2DMatrix::Translate(double XOffset, double YOffset)
{
    Multiply({1, 0, 0, 0, 1, 0, XOffset, YOffset, 1});
}

void T2DMatrix::TransformPoints(std::span<TShapePoint> Points) const
{
    for (TShapePoint& Point : Points) {
        // X stays apart from Point until Y is computed from the old coordinates.
        const double X = Matrix.M11 * Point.X + Matrix.M21 * Point.Y + Matrix.M31;
        const double Y = Matrix.M12 * Point.X + Matrix.M22 * Point.Y + Matrix.M32;
        Point = {X, Y};
    }
}
