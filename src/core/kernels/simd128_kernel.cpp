// The frame kernel for WebAssembly's simd128: 2 sweepers per call. This file alone is compiled for that target.
#include <wasm_simd128.h>

#include "core/kernels/lane_kernel.h"

namespace {

// simd128's v128_t holds integers; the lanes' math needs two doubles.
typedef double TTwoDoubles __attribute__((vector_size(16)));

TTwoDoubles SquareRoots(TTwoDoubles X)
{
    return __builtin_bit_cast(TTwoDoubles, wasm_f64x2_sqrt(__builtin_bit_cast(v128_t, X)));
}

}

MINEBOTS_FRAME_KERNEL(Simd128Kernel, "simd128", TTwoDoubles, 2, SquareRoots)
