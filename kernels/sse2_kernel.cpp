// The frame kernel for sse2: 2 sweepers per call. Compiled for that target alone.
#include <immintrin.h>
#include <sleef.h>

#include "kernels/lane_kernel.h"

namespace {

struct TMath {
    using TVec = __m128d;
    static constexpr int Width = 2;
    static TVec Exp(TVec X) { return Sleef_cinz_expd2_u10sse2(X); }
    static TVec Sin(TVec X) { return Sleef_cinz_sind2_u10sse2(X); }
    static TVec Cos(TVec X) { return Sleef_cinz_cosd2_u10sse2(X); }
    static TVec Sqrt(TVec X) { return _mm_sqrt_pd(X); }
};

}

extern const TFrameKernel Sse2Kernel{"sse2", TMath::Width, &FindClosestMines<TMath>, &Step<TMath>};
