#pragma once

#include "minebots/errors.h"

inline constexpr const char* DivisionByZeroMessage = "Floating point division by zero";
inline constexpr const char* InvalidOperationMessage = "Invalid floating point operation";

// "List index out of bounds (%d)" for every list of the program.
[[noreturn]] void RaiseIndexError(int Index);

// Throws unless 0 <= Index < Count.
inline void CheckIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        RaiseIndexError(Index);
}

// The error of dividing Numerator by a zero divisor.
[[noreturn]] void RaiseDivisionError(double Numerator);
