// The frame kernel for avx: 4 sweepers per call. Compiled for that target alone.
#include <immintrin.h>
#include <sleef.h>

#include "kernels/lane_kernel.h"

namespace {

struct TMath {
    using TVec = __m256d;
    static constexpr int Width = 4;
    static TVec Exp(TVec X) { return Sleef_cinz_expd4_u10avx(X); }
    static TVec Sin(TVec X) { return Sleef_cinz_sind4_u10avx(X); }
    static TVec Cos(TVec X) { return Sleef_cinz_cosd4_u10avx(X); }
    static TVec Sqrt(TVec X) { return _mm256_sqrt_pd(X); }
};

}

extern const TFrameKernel AvxKernel{"avx", TMath::Width, &FindClosestMines<TMath>, &Step<TMath>};
