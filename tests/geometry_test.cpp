/*
 * Checks the 2D vector and the 3 x 3 matrix that moves shape points. Both types work in place, so
 * the tests follow one object through a chain of calls or hand it to itself as the argument.
 * Results that doubles hold exactly are compared exactly, while normalizing and rotating get a
 * tolerance of 1e-15.
 */
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/geometry/matrix2d.h"
#include "core/geometry/vector2d.h"
#include "support.h"

using std::numbers::pi;

TEST(Vector2DTest, LengthAndArithmetic)
{
    EXPECT_EQ(TSVector2D(3, 4).Length(), 5);
    EXPECT_EQ(TSVector2D(0, 0).Length(), 0);

    // Each call builds on the result before it: (3, -4) becomes (4, -2), then (3, -3), then (-3,
    // 3), and at last zero.
    TSVector2D Vector(3, -4);
    Vector.Add(TSVector2D(1, 2));
    EXPECT_EQ(Vector.X, 4);
    EXPECT_EQ(Vector.Y, -2);
    Vector.Subtract(TSVector2D(1, 1));
    EXPECT_EQ(Vector.X, 3);
    EXPECT_EQ(Vector.Y, -3);
    Vector.Scale(-1);
    EXPECT_EQ(Vector.X, -3);
    EXPECT_EQ(Vector.Y, 3);
    Vector.Scale(0);
    EXPECT_EQ(Vector.Length(), 0);
}

TEST(Vector2DTest, OperationsWithItself)
{
    TSVector2D Vector(1.5, -2);
    // Here the argument is the object being changed, so a method must not read a component of the
    // argument after overwriting it. (1.5, -2) doubles to (3, -4).
    Vector.Add(Vector);
    EXPECT_EQ(Vector.X, 3);
    EXPECT_EQ(Vector.Y, -4);
    Vector.Assign(Vector);
    EXPECT_EQ(Vector.X, 3);
    EXPECT_EQ(Vector.Y, -4);
    Vector.Subtract(Vector);
    EXPECT_EQ(Vector.X, 0);
    EXPECT_EQ(Vector.Y, 0);
}

TEST(Vector2DTest, NormalizeGivesTheUnitVectorOfTheSameDirection)
{
    struct TCase {
        double X, Y, ExpectedX, ExpectedY;
    };
    const TCase Cases[] = {
        {3, 4, 0.6, 0.8},
        {-3, -4, -0.6, -0.8},
        {0.3, 0.4, 0.6, 0.8},
        {5, 0, 1, 0},
        {0, -2, 0, -1},
    };
    for (const TCase& Case : Cases) {
        TSVector2D Vector(Case.X, Case.Y);
        Vector.Normalize();
        // 1e-15 is between four and five times the spacing of doubles at 1, enough for the
        // rounding of a root and a division.
        EXPECT_NEAR(Vector.X, Case.ExpectedX, 1e-15) << Case.X << ", " << Case.Y;
        EXPECT_NEAR(Vector.Y, Case.ExpectedY, 1e-15) << Case.X << ", " << Case.Y;
    }
    TRandom Random(5);
    for (int i = 0; i < 1000; ++i) {
        // The table above checks directions; these vectors of many sizes check only that the
        // length comes out as 1.
        TSVector2D Vector(Random.RandomSigned() * 500, Random.RandomSigned() * 500);
        Vector.Normalize();
        EXPECT_NEAR(Vector.Length(), 1, 1e-15);
    }
}

TEST(Vector2DTest, NormalizeOfTheZeroVectorRaises)
{
    TSVector2D Vector(0, 0);
    // A length of 0 leaves nothing to divide by. The error must come before the components are
    // written, so the vector keeps its zeros instead of holding NAN.
    EXPECT_ERROR(Vector.Normalize(), "Invalid floating point operation");
    EXPECT_EQ(Vector.X, 0);
    EXPECT_EQ(Vector.Y, 0);
}

namespace {

TShapePoint Transformed(const T2DMatrix& Matrix, TShapePoint Point)
{
    // Point is a parameter by value, so the transformation in place changes this copy and not the
    // caller's point. The span covers just that one point.
    Matrix.TransformPoints(std::span(&Point, 1));
    return Point;
}

}

TEST(MatrixTest, OperationsActInTheOrderOfTheirCalls)
{
    struct TCase {
        const char* Name;
        void (*Build)(T2DMatrix&);
        TShapePoint From, To;
    };
    // Later calls act on the result of earlier ones. (1, 0) scaled, rotated and translated goes to
    // (2, 0), (0, 2) and (10, 22). Translating before scaling doubles the offset too: 1 + 10 = 11,
    // then 22, against 2 + 10 = 12 the other way round.
    const TCase Cases[] = {
        {"identity", [](T2DMatrix&) {}, {3, -7}, {3, -7}},
        {"scale", [](T2DMatrix& M) { M.Scale(2, 3); }, {1, 1}, {2, 3}},
        {"translate", [](T2DMatrix& M) { M.Translate(5, -5); }, {0, 0}, {5, -5}},
        {"rotate x", [](T2DMatrix& M) { M.Rotate(pi / 2); }, {1, 0}, {0, 1}},
        {"rotate y", [](T2DMatrix& M) { M.Rotate(pi / 2); }, {0, 1}, {-1, 0}},
        {"scale rotate translate",
            [](T2DMatrix& M) {
                M.Scale(2, 2);
                M.Rotate(pi / 2);
                M.Translate(10, 20);
            },
            {1, 0}, {10, 22}},
        {"scale rotate translate y",
            [](T2DMatrix& M) {
                M.Scale(2, 2);
                M.Rotate(pi / 2);
                M.Translate(10, 20);
            },
            {0, 1}, {8, 20}},
        {"scale then translate",
            [](T2DMatrix& M) {
                M.Scale(2, 2);
                M.Translate(10, 0);
            },
            {1, 0}, {12, 0}},
        {"translate then scale",
            [](T2DMatrix& M) {
                M.Translate(10, 0);
                M.Scale(2, 2);
            },
            {1, 0}, {22, 0}},
    };
    for (const TCase& Case : Cases) {
        T2DMatrix Matrix;
        Case.Build(Matrix);
        const TShapePoint Result = Transformed(Matrix, Case.From);
        // The tolerance serves results near 0, where the cosine of pi / 2 comes out as about
        // 6e-17. At 10 or 22 neighbouring doubles are further apart than 1e-15, so those must be
        // exact.
        EXPECT_NEAR(Result.X, Case.To.X, 1e-15) << Case.Name;
        EXPECT_NEAR(Result.Y, Case.To.Y, 1e-15) << Case.Name;
    }
}

TEST(MatrixTest, MultiplyByItselfGivesTheSquare)
{
    T2DMatrix Matrix;
    Matrix.Matrix = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The argument is the matrix's own storage, so the product must be complete before any element
    // is overwritten. The first element is 1 x 1 + 2 x 4 + 3 x 7 = 30.
    Matrix.Multiply(Matrix.Matrix);
    const TMatrix3x3& R = Matrix.Matrix;
    const double Square[] = {30, 36, 42, 66, 81, 96, 102, 126, 150};
    const double Result[] = {R.M11, R.M12, R.M13, R.M21, R.M22, R.M23, R.M31, R.M32, R.M33};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Result[i], Square[i]) << "element " << i;
}

TEST(MatrixTest, TransformPointsCoversTheWholeArray)
{
    T2DMatrix Matrix;
    Matrix.Translate(1, 2);
    // An empty span is allowed and does nothing.
    Matrix.TransformPoints({});
    // The braces set the points to zero, so each must end at the translation itself.
    std::array<TShapePoint, 16> Points{};
    Matrix.TransformPoints(Points);
    for (const TShapePoint& Point : Points) {
        EXPECT_EQ(Point.X, 1);
        EXPECT_EQ(Point.Y, 2);
    }
}
