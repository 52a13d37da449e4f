#include "core/kernels/kernel_choice.h"

#include <array>
#include <string>

#include "core/foundation/faults.h"

#if defined(__x86_64__)
extern const TFrameKernel Sse2Kernel;
extern const TFrameKernel Sse4Kernel;
extern const TFrameKernel AvxKernel;
extern const TFrameKernel Avx2Kernel;
extern const TFrameKernel Avx512Kernel;
#elif defined(__EMSCRIPTEN__)
extern const TFrameKernel Simd128Kernel;
#endif

namespace {

#if defined(__x86_64__)
constexpr std::array<const TFrameKernel*, 5> Kernels = {&Sse2Kernel, &Sse4Kernel, &AvxKernel, &Avx2Kernel, &Avx512Kernel};

// Asked here, in code built for the baseline CPU: a kernel's own code may not run at all.
bool CpuRuns(const TFrameKernel& Kernel)
{
    __builtin_cpu_init();
    if (&Kernel == &Sse4Kernel)
        return __builtin_cpu_supports("sse4.1");
    if (&Kernel == &AvxKernel)
        return __builtin_cpu_supports("avx");
    if (&Kernel == &Avx2Kernel)
        return __builtin_cpu_supports("avx2");
    if (&Kernel == &Avx512Kernel)
        return __builtin_cpu_supports("avx512f");
    return true;
}

#else
// Elsewhere the build's target decides: it has only the kernels its target runs. An engine
// without WebAssembly SIMD loads no module with simd128 in it at all.
#if defined(__EMSCRIPTEN__)
constexpr std::array<const TFrameKernel*, 1> Kernels = {&Simd128Kernel};
#else
constexpr std::array<const TFrameKernel*, 0> Kernels = {};
#endif

bool CpuRuns(const TFrameKernel&)
{
    return true;
}

#endif

std::string KnownNames()
{
    std::string Names(OneByOneName);
    for (const TFrameKernel* Kernel : Kernels)
        Names.append(", ").append(Kernel->Name);
    return Names;
}

}

std::span<const TFrameKernel* const> FrameKernels()
{
    return Kernels;
}

bool KernelRunsHere(const TFrameKernel& Kernel)
{
    return CpuRuns(Kernel);
}

TKernelChoice WidestKernel()
{
    TKernelChoice Widest = nullptr;
    for (const TFrameKernel* Kernel : Kernels)
        if (KernelRunsHere(*Kernel))
            Widest = Kernel;
    return Widest;
}

TKernelChoice KernelNamed(std::string_view Name)
{
    if (Name == OneByOneName)
        return nullptr;
    for (const TFrameKernel* Kernel : Kernels)
        if (Name == Kernel->Name) {
            if (!KernelRunsHere(*Kernel))
                throw minebots::Error("The " + std::string(Name) + " kernel needs a CPU feature this machine lacks");
            return Kernel;
        }
    throw minebots::Error("No frame kernel is named \"" + std::string(Name) + "\"; there are " + KnownNames());
}
