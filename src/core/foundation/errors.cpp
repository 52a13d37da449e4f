/*
 * Builds the index and division errors, each tagged with a fault kind that can be tested without
 * reading the message.
 */
#include "core/foundation/errors.h"

void RaiseIndexError(int Index)
{
    throw TMinebotsError("List index out of bounds (" + std::to_string(Index) + ")", TFault::IndexOutOfBounds);
}

void RaiseDivisionError(double Numerator)
{
    if (Numerator == 0)
        throw TMinebotsError(InvalidOperationMessage, TFault::InvalidOperation);
    throw TMinebotsError(DivisionByZeroMessage, TFault::DivisionByZero);
}
