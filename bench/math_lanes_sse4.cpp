// SSE4.1: 2 values per call. This file alone is compiled for that target.
#define MINEBOTS_ARRAY_MATH_DEFINITIONS
#include <immintrin.h>

#include "math_lanes.h"

MINEBOTS_ARRAY_MATH(Sse4ArrayMath, "sse4", __m128d, 2, sse4)
