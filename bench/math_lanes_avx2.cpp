// AVX2: 4 values per call, without FMA. This file alone is compiled for that target. SLEEF's
// AVX2 code needs FMA, so its AVX code stands beside ours.
#define MINEBOTS_ARRAY_MATH_DEFINITIONS
#include <immintrin.h>

#include "math_lanes.h"

MINEBOTS_ARRAY_MATH(Avx2ArrayMath, "avx2", __m256d, 4, avx)
