// AVX: 4 values per call. This file alone is compiled for that target.
#define MINEBOTS_ARRAY_MATH_DEFINITIONS
#include <immintrin.h>

#include "math_lanes.h"

MINEBOTS_ARRAY_MATH(AvxArrayMath, "avx", __m256d, 4, avx)
