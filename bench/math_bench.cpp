// ns per value of exp, sin and cos: ours one value at a time and at each lane width, beside
// SLEEF's deterministic functions and the C library's, which the simulation no longer calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <sleef.h>

#include "core/kernels/kernel_choice.h"
#include "core/math/deterministic_math.h"
#include "math_lanes.h"

// Without extern, a const at namespace scope would be a separate object local to this file instead
// of a reference to the table defined in another source file.
extern const TArrayMath Sse2ArrayMath;
extern const TArrayMath Sse4ArrayMath;
extern const TArrayMath AvxArrayMath;
extern const TArrayMath Avx2ArrayMath;
extern const TArrayMath Avx512ArrayMath;

namespace {

// A multiple of 2, 4 and 8, so at these lane widths the array divides into whole vectors with no
// remainder.
constexpr int Count = 1024;

// The sigmoid's arguments, and headings as a long generation leaves them.
std::vector<double> Arguments(bool Exp)
{
    // The fixed seed gives the same arguments on every call, so the functions compared under one
    // name work on identical input.
    std::mt19937_64 Engine(1);
    std::uniform_real_distribution<double> Draw(Exp ? -10 : -100, Exp ? 10 : 100);
    std::vector<double> Values(Count);
    for (double& Value : Values)
        Value = Draw(Engine);
    return Values;
}

// kIsRate divides the count by the elapsed time and kInvert turns that into seconds per value:
// 1000 iterations over 1024 values in 2.048 ms give 2e-9, which the console prints as 2n.
void CountValues(benchmark::State& State)
{
    State.counters["ns_per_value"] = benchmark::Counter(
        static_cast<double>(State.iterations() * Count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void OneByOneOf(benchmark::State& State, double (*Function)(double), bool Exp)
{
    const std::vector<double> X = Arguments(Exp);
    std::vector<double> Y(Count);
    for (auto _ : State) {
        for (int i = 0; i < Count; ++i)
            Y[i] = Function(X[i]);
        // Letting the pointer escape and then clobbering memory makes the stores into Y count as
        // observed; otherwise the compiler could drop the loop being timed.
        benchmark::DoNotOptimize(Y.data());
        benchmark::ClobberMemory();
    }
    CountValues(State);
}

// Function is called once for the whole array, so the call's cost is spread over Count values,
// whereas OneByOneOf pays for a call per value.
void Lanes(benchmark::State& State, void (*Function)(const double*, double*, int), bool Exp)
{
    const std::vector<double> X = Arguments(Exp);
    std::vector<double> Y(Count);
    for (auto _ : State) {
        Function(X.data(), Y.data(), Count);
        benchmark::DoNotOptimize(Y.data());
        benchmark::ClobberMemory();
    }
    CountValues(State);
}

double SleefExp(double X)
{
    return Sleef_cinz_expd1_u10purec(X);
}
double SleefSin(double X)
{
    return Sleef_cinz_sind1_u10purec(X);
}
double SleefCos(double X)
{
    return Sleef_cinz_cosd1_u10purec(X);
}
double GlibcExp(double X)
{
    return std::exp(X);
}
double GlibcSin(double X)
{
    return std::sin(X);
}
double GlibcCos(double X)
{
    return std::cos(X);
}

// A lane width's math runs where the frame kernel of its name runs.
bool RunsHere(const TArrayMath& Math)
{
    // The match is by name alone: a table whose name no frame kernel carries counts as not
    // runnable, and Register then leaves it out.
    for (const TFrameKernel* Kernel : FrameKernels())
        if (std::string_view(Kernel->Name) == Math.Name)
            return KernelRunsHere(*Kernel);
    return false;
}

void Register()
{
    struct TOne {
        const char* Name;
        double (*Ours)(double);
        double (*Sleef)(double);
        double (*Glibc)(double);
        bool Exp;
    };
    for (const TOne& One :
        {TOne{"exp", DeterministicExp, SleefExp, GlibcExp, true}, TOne{"sin", DeterministicSin, SleefSin, GlibcSin, false},
            TOne{"cos", DeterministicCos, SleefCos, GlibcCos, false}}) {
        const std::string Name = One.Name;
        // The lambda runs only after Register has returned, so it must hold its own copy of One; a
        // reference would point into a list that is gone by then.
        benchmark::RegisterBenchmark(
            (Name + "/scalar/ours").c_str(), [=](benchmark::State& S) { OneByOneOf(S, One.Ours, One.Exp); });
        benchmark::RegisterBenchmark(
            (Name + "/scalar/sleef").c_str(), [=](benchmark::State& S) { OneByOneOf(S, One.Sleef, One.Exp); });
        benchmark::RegisterBenchmark(
            (Name + "/scalar/glibc").c_str(), [=](benchmark::State& S) { OneByOneOf(S, One.Glibc, One.Exp); });
    }
    for (const TArrayMath* Math : {&Sse2ArrayMath, &Sse4ArrayMath, &AvxArrayMath, &Avx2ArrayMath, &Avx512ArrayMath}) {
        // Calling a width that the processor lacks would end the program with an illegal
        // instruction, so its benchmarks are not even registered.
        if (!RunsHere(*Math))
            continue;
        const std::string Width = Math->Name;
        const auto Add = [&](const char* Function, const char* Whose, void (*Body)(const double*, double*, int), bool Exp) {
            benchmark::RegisterBenchmark(
                (std::string(Function) + "/" + Width + "/" + Whose).c_str(), [=](benchmark::State& S) { Lanes(S, Body, Exp); });
        };
        Add("exp", "ours", Math->Exp, true);
        Add("exp", "sleef", Math->SleefExp, true);
        Add("sin", "ours", Math->Sin, false);
        Add("sin", "sleef", Math->SleefSin, false);
        Add("cos", "ours", Math->Cos, false);
        Add("cos", "sleef", Math->SleefCos, false);
    }
}

}

int main(int argc, char** argv)
{
    // Must come before the run, which covers only what is registered by then. Names such as
    // exp/avx2/ours let a filter pick a function, a width or an implementation.
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
