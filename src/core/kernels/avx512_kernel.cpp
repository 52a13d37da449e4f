// The frame kernel for AVX-512F: 8 sweepers per call. This file alone is compiled for that target.
#include <immintrin.h>

#include "core/kernels/lane_kernel.h"

namespace {

// The unmasked form trips a false warning in GCC 12's header.
__m512d SquareRoot(__m512d X)
{
    return _mm512_maskz_sqrt_pd(0xFF, X);
}

}

MINEBOTS_FRAME_KERNEL(Avx512Kernel, "avx512", __m512d, 8, SquareRoot)
