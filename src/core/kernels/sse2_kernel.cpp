// The frame kernel for SSE2: 2 sweepers per call. This file alone is compiled for that target.
#include <immintrin.h>

#include "core/kernels/lane_kernel.h"

MINEBOTS_FRAME_KERNEL(Sse2Kernel, "sse2", __m128d, 2, _mm_sqrt_pd)
