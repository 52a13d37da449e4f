/*
 * Both accessors check the index before the cast to size_t, which would turn -1 into a huge
 * position.
 */
#include "foundation/vector.h"

#include "foundation/errors.h"

double TVector::GetValue(int32_t Index) const
{
    CheckIndex(Index, Count());
    return FValues[static_cast<size_t>(Index)];
}

void TVector::SetValue(int32_t Index, double Value)
{
    CheckIndex(Index, Count());
    FValues[static_cast<size_t>(Index)] = Value;
}
