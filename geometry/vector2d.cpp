/*
 * Plane vectors are changed in place, and list items are reached only through an index check that
 * runs before the cast to size_t.
 */
#include "geometry/vector2d.h"

#include <cmath>

#include "foundation/errors.h"

void TSVector2D::Add(const TSVector2D& Other)
{
    X = X + Other.X;
    Y = Y + Other.Y;
}

void TSVector2D::Subtract(const TSVector2D& Other)
{
    X = X - Other.X;
    Y = Y - Other.Y;
}

void TSVector2D::Scale(double Factor)
{
    X = X * Factor;
    Y = Y * Factor;
}

double TSVector2D::Length() const
{
    return std::sqrt(X * X + Y * Y);
}

void TSVector2D::Normalize()
{
    // Taken once, before X changes, since Y must be divided by the same length: (3, 4) has length
    // 5 and becomes (0.6, 0.8). A zero vector raises an error instead of dividing.
    const double Divisor = Length();
    if (Divisor == 0)
        RaiseDivisionError(X);
    X = X / Divisor;
    Y = Y / Divisor;
}

void TSVector2D::Assign(const TSVector2D& Source)
{
    X = Source.X;
    Y = Source.Y;
}

TSVector2D& TSVector2DList::AddNew()
{
    return Items.emplace_back();
}

TSVector2D& TSVector2DList::GetItem(int32_t Index)
{
    CheckIndex(Index, Count());
    return Items[static_cast<size_t>(Index)];
}

const TSVector2D& TSVector2DList::GetItem(int32_t Index) const
{
    CheckIndex(Index, Count());
    return Items[static_cast<size_t>(Index)];
}
