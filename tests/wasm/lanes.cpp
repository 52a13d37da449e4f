// The math of src/core/math/lane_math.h in WebAssembly: one value at a time, and two at a time in
// simd128's lanes, as the browser build will run it. check.sh compiles and runs it.
#include "core/math/lane_math.h"

typedef double TTwo __attribute__((vector_size(16)));

extern "C" unsigned char __heap_base;

// Where the caller puts Count arguments; the results follow them, six for each: exp, sin and cos
// of one value at a time, then of the lanes.
extern "C" double* Buffer()
{
    return reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(&__heap_base) + 63) & ~uintptr_t{63});
}

extern "C" void Run(int Count)
{
    const double* X = Buffer();
    double* Out = Buffer() + Count;
    for (int i = 0; i < Count; ++i) {
        double Sin;
        double Cos;
        lane_math::SinCos(X[i], Sin, Cos);
        Out[6 * i] = lane_math::Exp(X[i]);
        Out[6 * i + 1] = Sin;
        Out[6 * i + 2] = Cos;
    }
    for (int i = 0; i + 2 <= Count; i += 2) {
        const TTwo Two = {X[i], X[i + 1]};
        TTwo Sin;
        TTwo Cos;
        lane_math::SinCos(Two, Sin, Cos);
        const TTwo Exp = lane_math::Exp(Two);
        for (int j = 0; j < 2; ++j) {
            Out[6 * (i + j) + 3] = Exp[j];
            Out[6 * (i + j) + 4] = Sin[j];
            Out[6 * (i + j) + 5] = Cos[j];
        }
    }
}
