#include "core/foundation/deterministic_math.h"

#include <sleef.h>

// SLEEF's deterministic one-value functions, 1.0-ulp accuracy. Sine and cosine are separate
// calls: the combined sincos gives other bits than the vector kernels' sin and cos.
double DeterministicExp(double X)
{
    return Sleef_cinz_expd1_u10purec(X);
}

double DeterministicSin(double X)
{
    return Sleef_cinz_sind1_u10purec(X);
}

double DeterministicCos(double X)
{
    return Sleef_cinz_cosd1_u10purec(X);
}
