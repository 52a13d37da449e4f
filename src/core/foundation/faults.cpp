/*
 * Throws index and division faults as minebots::Error, with 0 divided by 0 told apart from other
 * numerators.
 */
#include "core/foundation/faults.h"

void RaiseIndexError(int Index)
{
    throw minebots::Error("List index out of bounds (" + std::to_string(Index) + ")", minebots::Fault::IndexOutOfBounds);
}

void RaiseDivisionError(double Numerator)
{
    if (Numerator == 0)
        throw minebots::Error(InvalidOperationMessage, minebots::Fault::InvalidOperation);
    // A NaN numerator also ends here.
    throw minebots::Error(DivisionByZeroMessage, minebots::Fault::DivisionByZero);
}
