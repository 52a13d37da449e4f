// The frame kernel for avx512: 8 sweepers per call. Compiled for that target alone.
#include <immintrin.h>
#include <sleef.h>

#include "kernels/lane_kernel.h"

namespace {

struct TMath {
    using TVec = __m512d;
    static constexpr int Width = 8;
    static TVec Exp(TVec X) { return Sleef_cinz_expd8_u10avx512fnofma(X); }
    static TVec Sin(TVec X) { return Sleef_cinz_sind8_u10avx512fnofma(X); }
    static TVec Cos(TVec X) { return Sleef_cinz_cosd8_u10avx512fnofma(X); }
    // The unmasked form trips a false warning in GCC 12's header.
    static TVec Sqrt(TVec X) { return _mm512_maskz_sqrt_pd(0xFF, X); }
};

}

extern const TFrameKernel Avx512Kernel{"avx512", TMath::Width, &FindClosestMines<TMath>, &Step<TMath>};
