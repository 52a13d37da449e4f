// AVX-512F: 8 values per call. This file alone is compiled for that target.
#define MINEBOTS_ARRAY_MATH_DEFINITIONS
#include <immintrin.h>

#include "math_lanes.h"

MINEBOTS_ARRAY_MATH(Avx512ArrayMath, "avx512", __m512d, 8, avx512fnofma)
