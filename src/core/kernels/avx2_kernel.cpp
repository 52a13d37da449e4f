// The frame kernel for AVX2: 4 sweepers per call, with whole 256-bit integer operations. This
// file alone is compiled for that target, without FMA: a fused multiply-add rounds once, not twice.
#include <immintrin.h>

#include "core/kernels/lane_kernel.h"

MINEBOTS_FRAME_KERNEL(Avx2Kernel, "avx2", __m256d, 4, _mm256_sqrt_pd)
