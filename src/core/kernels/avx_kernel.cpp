// The frame kernel for AVX: 4 sweepers per call. This file alone is compiled for that target.
#include <immintrin.h>

#include "core/kernels/lane_kernel.h"

MINEBOTS_FRAME_KERNEL(AvxKernel, "avx", __m256d, 4, _mm256_sqrt_pd)
