/*
 * Builds and throws the errors for bad indexes and zero divisors.
 */
#include "core/foundation/errors.h"

void RaiseIndexError(int Index)
{
    throw TMinebotsError("List index out of bounds (" + std::to_string(Index) + ")");
}

void RaiseDivisionError(double Numerator)
{
    // 0 / 0 is an invalid operation; 5 / 0 is a division by zero.
    throw TMinebotsError(Numerator == 0 ? InvalidOperationMessage : DivisionByZeroMessage);
}
