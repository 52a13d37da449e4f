/*
 * Turns functions on a single vector into loops over arrays, and gathers six such loops per lane
 * width in a table that is called through pointers. An includer that wants the struct alone gets
 * no vector code and needs no SLEEF header. One that defines MINEBOTS_ARRAY_MATH_DEFINITIONS
 * before the include also gets the templates and the macro, which wraps each function in OverArray
 * and stores the addresses.
 */
#pragma once

// One lane width's exp, sin and cos over arrays, ours and SLEEF's, for math_bench. Each
// math_lanes_*.cpp defines one, compiled for its own CPU; the loops that time them stay in
// math_bench.cpp, built for the baseline.
struct TArrayMath {
    // Must equal the name of the frame kernel for the same CPU, because math_bench looks up by it
    // whether this width can run.
    const char* Name;
    int Lanes;
    // Count values, a multiple of Lanes, from X into Y.
    void (*Exp)(const double* X, double* Y, int Count);
    void (*Sin)(const double* X, double* Y, int Count);
    void (*Cos)(const double* X, double* Y, int Count);
    void (*SleefExp)(const double* X, double* Y, int Count);
    void (*SleefSin)(const double* X, double* Y, int Count);
    void (*SleefCos)(const double* X, double* Y, int Count);
};

#ifdef MINEBOTS_ARRAY_MATH_DEFINITIONS
#include <sleef.h>

#include "core/math/lane_math.h"

namespace {

// Function is a template argument, so the compiler knows it and can inline it into the loop. The
// unnamed namespace gives each including file its own instantiations; otherwise the linker could
// merge copies compiled for different CPUs.
template <typename V, V (*Function)(V)> void OverArray(const double* X, double* Y, int Count)
{
    // A __m256d has 32 bytes, so i advances by 32 / 8 = 4. With a Count of 6 the second round
    // would touch elements 4 to 7, past the end, hence the rule that Count is a multiple of Lanes.
    for (int i = 0; i < Count; i += static_cast<int>(sizeof(V) / sizeof(double))) {
        V Value;
        // Copying bytes works at any address, so X and Y need no vector alignment.
        __builtin_memcpy(&Value, X + i, sizeof Value);
        Value = Function(Value);
        __builtin_memcpy(Y + i, &Value, sizeof Value);
    }
}

// SinCos gives two results, while OverArray takes a function from one vector to one vector. The
// cosine is discarded, so the time measured for a sine includes whatever part of that work the
// compiler cannot remove.
template <typename V> V OurSin(V X)
{
    V Sin;
    V Cos;
    lane_math::SinCos(X, Sin, Cos);
    return Sin;
}

template <typename V> V OurCos(V X)
{
    V Sin;
    V Cos;
    lane_math::SinCos(X, Sin, Cos);
    return Cos;
}

}

// Defines Object for the vector type Vector of WIDTH doubles, beside SLEEF's functions of Suffix.
#define MINEBOTS_ARRAY_MATH(Object, Name, Vector, WIDTH, Suffix)                                                                 \
    namespace {                                                                                                                  \
    Vector SleefExp(Vector X)                                                                                                    \
    {                                                                                                                            \
        return Sleef_cinz_expd##WIDTH##_u10##Suffix(X);                                                                          \
    }                                                                                                                            \
    Vector SleefSin(Vector X)                                                                                                    \
    {                                                                                                                            \
        return Sleef_cinz_sind##WIDTH##_u10##Suffix(X);                                                                          \
    }                                                                                                                            \
    Vector SleefCos(Vector X)                                                                                                    \
    {                                                                                                                            \
        return Sleef_cinz_cosd##WIDTH##_u10##Suffix(X);                                                                          \
    }                                                                                                                            \
    }                                                                                                                            \
    extern const TArrayMath Object{Name, WIDTH, &OverArray<Vector, lane_math::Exp<Vector>>, &OverArray<Vector, OurSin<Vector>>,  \
        &OverArray<Vector, OurCos<Vector>>, &OverArray<Vector, SleefExp>, &OverArray<Vector, SleefSin>,                          \
        &OverArray<Vector, SleefCos>};
#endif
