// The simulation's exp, sin and cos against MPFR's correctly rounded values, over more than ten
// million arguments: the ranges the simulation produces and the edges. Prints the largest error
// of each function in ulps and fails above the bounds of docs/deterministic-math.md. Every
// frame kernel's lanes must give the one-value functions' bits on the same arguments.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/kernels/kernel_choice.h"
#include "core/math/deterministic_math.h"

namespace {

// The documented bounds, in ulps: exp's as measured; sin's and cos's derived from every rounding
// of their evaluation (docs/deterministic-math.md), which no sample can be relied on to meet.
constexpr double ExpBound = 0.52;
constexpr double SinBound = 0.84;
constexpr double CosBound = 0.84;

// Copies the bytes with memcpy, since reading a double through an integer pointer is undefined.
// Comparing these bits tells 0.0 from -0.0 and one NaN from another, which == cannot do.
uint64_t BitsOf(double X)
{
    uint64_t Bits;
    std::memcpy(&Bits, &X, sizeof Bits);
    return Bits;
}

double FromBits(uint64_t Bits)
{
    double X;
    std::memcpy(&X, &Bits, sizeof X);
    return X;
}

// The Count doubles after X (before it for a negative Count).
double UlpsAway(double X, int64_t Count)
{
    // Neighbouring doubles of one sign have neighbouring bit patterns, and a larger pattern means
    // a larger magnitude. Going up from a negative X therefore subtracts: one step from -1.0 gives
    // -(1 - 2^-53). A negative Count wraps in the cast and the unsigned sum comes out right. The
    // steps must not carry a nonzero X across zero.
    const uint64_t Bits = BitsOf(X);
    // Both zeros compare equal to 0 and start from pattern 0, so a Count of -3 gives minus the
    // third smallest subnormal.
    if (X == 0)
        return Count >= 0 ? FromBits(static_cast<uint64_t>(Count)) : -FromBits(static_cast<uint64_t>(-Count));
    return FromBits(X > 0 ? Bits + static_cast<uint64_t>(Count) : Bits - static_cast<uint64_t>(Count));
}

struct TArguments {
    std::string Name;
    std::vector<double> Values;
};

using TGenerator = std::mt19937_64;

// Even in value, so tiny magnitudes are rare; LogUniform covers those. The draws advance the
// shared generator, so changing a Count or the order of calls changes the later sets too.
std::vector<double> Uniform(TGenerator& Generator, double Low, double High, int Count)
{
    std::uniform_real_distribution<double> Draw(Low, High);
    std::vector<double> Values(static_cast<size_t>(Count));
    for (double& Value : Values)
        Value = Draw(Generator);
    return Values;
}

// Both signs, the magnitude's exponent uniform from 2^Low to 2^High.
std::vector<double> LogUniform(TGenerator& Generator, int Low, int High, int Count)
{
    // An exponent E stands for magnitudes from 2^E up to 2^(E+1), hence High - 1. With High at
    // 1024 the largest E is 1023, which keeps the biased exponent at 2046, below the pattern of
    // infinities and NaNs.
    std::uniform_int_distribution<int> Exponent(Low, High - 1);
    std::vector<double> Values(static_cast<size_t>(Count));
    for (double& Value : Values) {
        const int E = Exponent(Generator);
        const uint64_t Mantissa = Generator() & 0xFFFFFFFFFFFFF;
        // Exponents below -1022 have no normal double; a biased exponent of 0 marks them for the
        // subnormal branch. For E = -1 it is 1022, a value in [0.5, 1).
        const uint64_t Biased = E < -1022 ? 0 : static_cast<uint64_t>(E + 1023);
        uint64_t Bits = Biased << 52 | Mantissa;
        // A subnormal is its mantissa times 2^-1074. For E = -1030 the shift is 8, which leaves a
        // mantissa under 2^44 and so a value under 2^-1030.
        if (Biased == 0)
            Bits = Mantissa >> std::min(52, -1022 - E); // a subnormal of about that size
        Value = FromBits(Bits | (Generator() & 1) << 63);
    }
    return Values;
}

// X and the Radius doubles on either side of it.
void AddAround(std::vector<double>& Values, double X, int Radius)
{
    // Adds 2 * Radius + 1 values, X itself included.
    for (int i = -Radius; i <= Radius; ++i)
        Values.push_back(UlpsAway(X, i));
}

std::vector<double> Specials()
{
    const double Infinity = std::numeric_limits<double>::infinity();
    std::vector<double> Values = {0.0, -0.0, Infinity, -Infinity, std::numeric_limits<double>::quiet_NaN(), DBL_MAX, -DBL_MAX,
        DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, 1e300, -1e300};
    // The steps are about 2^52 / 2000 and half of that, so the positive values spread over the
    // whole subnormal range and the negative ones over its half nearer zero.
    for (int i = 1; i < 2000; ++i) {
        Values.push_back(FromBits(static_cast<uint64_t>(i) * 2251799813685ULL)); // subnormals
        Values.push_back(-FromBits(static_cast<uint64_t>(i) * 1125899906842ULL));
    }
    return Values;
}

std::vector<TArguments> ExpArguments()
{
    // A fixed seed repeats the same arguments on each run. The braced list below is evaluated from
    // left to right, so the sets draw from the generator in a settled order.
    TGenerator Generator(1);
    std::vector<double> Edges = Specials();
    // Overflow; the smallest normal result; the smallest subnormal; the last rounding to it.
    for (double Threshold : {709.782712893384, -708.3964185322641, -744.4400719213812, -745.1332191019412})
        AddAround(Edges, Threshold, 5000);
    AddAround(Edges, 708, 5000); // where the edge path begins
    AddAround(Edges, -708, 5000);
    return {
        {"sigmoid arguments [-40, 40]", Uniform(Generator, -40, 40, 3'000'000)},
        {"whole range [-746, 710]", Uniform(Generator, -746, 710, 1'200'000)},
        {"small magnitudes 2^-80..1", LogUniform(Generator, -80, 0, 300'000)},
        {"subnormal results", Uniform(Generator, -745.2, -708.3, 500'000)},
        {"edges", Edges},
    };
}

// The double nearest Multiple * pi/2 + Offset.
double NearMultipleOfHalfPi(int64_t Multiple, double Offset)
{
    mpfr_t Value;
    mpfr_init2(Value, 200);
    mpfr_const_pi(Value, MPFR_RNDN);
    mpfr_div_2ui(Value, Value, 1, MPFR_RNDN);
    mpfr_mul_si(Value, Value, static_cast<long>(Multiple), MPFR_RNDN);
    mpfr_add_d(Value, Value, Offset, MPFR_RNDN);
    const double Nearest = mpfr_get_d(Value, MPFR_RNDN);
    mpfr_clear(Value);
    return Nearest;
}

std::vector<TArguments> TrigArguments()
{
    TGenerator Generator(2);
    std::vector<double> NearHalfPis;
    std::uniform_int_distribution<int64_t> Multiple(1, 2'000'000);
    for (int i = 0; i < 50'000; ++i)
        AddAround(NearHalfPis, NearMultipleOfHalfPi(Multiple(Generator), 0) * (i % 2 ? -1 : 1), 2);
    // Reduced arguments with |r| in [0.7, pi/4], where r^2 has its largest ulp and the bound its
    // largest terms, past 2^20 too; both signs of r and of the multiple.
    TGenerator NearEndsGenerator(3);
    std::vector<double> NearQuarterTurns;
    std::uniform_int_distribution<int64_t> Turns(-1'400'000, 1'400'000);
    std::uniform_real_distribution<double> Reduced(0.7, 0.7853981633974483);
    for (int i = 0; i < 1'000'000; ++i)
        NearQuarterTurns.push_back(
            NearMultipleOfHalfPi(Turns(NearEndsGenerator), Reduced(NearEndsGenerator) * (i % 2 ? -1 : 1)));
    std::vector<double> Edges = Specials();
    AddAround(Edges, 0x1p-27, 5000); // the tiny arguments' end
    AddAround(Edges, -0x1p-27, 5000);
    AddAround(Edges, 0x1p20, 5000); // where the large arguments' reduction begins
    AddAround(Edges, -0x1p20, 5000);
    // The double nearest a multiple of pi/2 (Muller, Elementary Functions), and its neighbours.
    AddAround(Edges, 0x1.6ac5b262ca1ffp+849, 100);
    AddAround(Edges, -0x1.6ac5b262ca1ffp+849, 100);
    // sin's largest error found, 0.8075 ulp: its reduced argument -0.7533 lies near -pi/4.
    AddAround(Edges, 0x1.a29095074c91ep-1, 100);
    return {
        {"headings [-1e5, 1e5]", Uniform(Generator, -1e5, 1e5, 3'300'000)},
        {"one turn [-2 pi, 2 pi]", Uniform(Generator, -6.283185307179586, 6.283185307179586, 1'200'000)},
        {"all magnitudes 2^-1074..2^1024", LogUniform(Generator, -1074, 1024, 300'000)},
        {"near multiples of pi/2 up to 3e6", NearHalfPis},
        {"reduced near +-pi/4, up to 2.2e6", NearQuarterTurns},
        {"edges", Edges},
    };
}

using TMpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// The largest error of one function with the argument that caused it, and counts over the same
// arguments. The defaults describe a run without a single deviation.
struct TWorst {
    double Ulps = 0;
    double Argument = 0;
    double Ours = 0;
    double Correct = 0;
    int64_t NotCorrectlyRounded = 0;
    int64_t Mismatches = 0; // a NaN, an infinity or a zero's sign where the other has none
};

// One thread's MPFR numbers. The correctly rounded values are computed in double's exponent range,
// with subnormal results rounded once, to their own precision.
class TReference {
public:
    TReference()
    {
        // MPFR's significand lies in [1/2, 1), so its exponents are one above the usual ones: the
        // smallest subnormal, 2^-1074, has exponent -1073, and the largest double has 1024.
        // Results beyond this range overflow or underflow as a double's would.
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        // 53 bits are a double's precision, so the functions round straight to it. The 160 bits of
        // the other two serve to measure errors of a small part of an ulp.
        mpfr_inits2(53, Argument, Sin, Cos, nullptr);
        mpfr_inits2(160, Exact, Difference, nullptr);
    }
    ~TReference() { mpfr_clears(Argument, Sin, Cos, Exact, Difference, nullptr); }
    TReference(const TReference&) = delete;
    TReference& operator=(const TReference&) = delete;

    double Exp(double X)
    {
        mpfr_set_d(Argument, X, MPFR_RNDN);
        // Sin is only the place for the result here. Both arguments are evaluated before Rounded
        // runs, so it sees the finished exponential and its rounding direction.
        return Rounded(Sin, mpfr_exp(Sin, Argument, MPFR_RNDN));
    }

    void SinCos(double X, double& SinX, double& CosX)
    {
        mpfr_set_d(Argument, X, MPFR_RNDN);
        const int Ternaries = mpfr_sin_cos(Sin, Cos, Argument, MPFR_RNDN); // sine's + 4 * cosine's: 0 exact, 1 above, 2 below
        // Turns MPFR's packed code into the sign that Rounded needs. A return of 6 holds 2 for the
        // sine, rounded below, and 1 for the cosine, rounded above.
        const auto Ternary = [](int Code) { return Code == 0 ? 0 : Code == 1 ? 1 : -1; };
        SinX = Rounded(Sin, Ternary(Ternaries & 3));
        CosX = Rounded(Cos, Ternary(Ternaries >> 2));
    }

    // |Ours - f(X)| in units of the last place of f(X) as a double; infinity counts as 2^1024.
    double UlpError(TMpfrFunction Function, double X, double Ours)
    {
        // Widens the exponent range first, so that an exact value just beyond a double's range,
        // such as exp(710), stays a finite number that can be subtracted.
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
        mpfr_set_d(Argument, X, MPFR_RNDN);
        Function(Exact, Argument, MPFR_RNDN);
        // The last place is 2^(Exponent - 53): for a value in [1, 2) the exponent is 1 and the ulp
        // 2^-52. The lower clamp holds the ulp at 2^-1074 for subnormal values, whose spacing no
        // longer shrinks.
        const long Exponent = std::clamp(mpfr_get_exp(Exact), -1021L, 1024L); // f(X) in [2^(Exponent-1), 2^Exponent)
        if (std::isinf(Ours))
            mpfr_set_si_2exp(Difference, Ours > 0 ? 1 : -1, 1024, MPFR_RNDN);
        else
            mpfr_set_d(Difference, Ours, MPFR_RNDN);
        mpfr_sub(Difference, Difference, Exact, MPFR_RNDN);
        mpfr_abs(Difference, Difference, MPFR_RNDN);
        // Divides by the ulp through the exponent alone, which adds no rounding.
        mpfr_mul_2si(Difference, Difference, 53 - Exponent, MPFR_RNDN);
        const double Ulps = mpfr_get_d(Difference, MPFR_RNDN);
        // Puts the double's range back, because Exp and SinCos rely on it for the next argument.
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        return Ulps;
    }

private:
    // A subnormal has fewer than 53 bits and needs a second rounding. Ternary tells which way the
    // first one went, so a value that it moved onto a halfway point is still rounded to the right
    // side. It must come from the operation that produced Value, under the constructor's exponent
    // range.
    static double Rounded(mpfr_ptr Value, int Ternary)
    {
        mpfr_subnormalize(Value, Ternary, MPFR_RNDN);
        return mpfr_get_d(Value, MPFR_RNDN);
    }

    mpfr_t Argument;
    mpfr_t Sin;
    mpfr_t Cos;
    mpfr_t Exact;
    mpfr_t Difference;
};

// exp alone, or sin and cos of the same arguments.
struct TCheck {
    // How many leading entries of the arrays below are in use, and how many values the two
    // functions write.
    int Outputs;
    const char* Names[2];
    TMpfrFunction References[2];
    double Bounds[2];
    void (*Ours)(double X, double* Values);
    void (*Correct)(TReference& Reference, double X, double* Values);
};

// The second entries stay null or zero, and loops up to Outputs do not reach them. The lambdas
// capture nothing, which lets them convert to plain function pointers.
const TCheck ExpCheck{1, {"exp"}, {mpfr_exp}, {ExpBound}, [](double X, double* Values) { Values[0] = DeterministicExp(X); },
    [](TReference& Reference, double X, double* Values) { Values[0] = Reference.Exp(X); }};
const TCheck SinCosCheck{2, {"sin", "cos"}, {mpfr_sin, mpfr_cos}, {SinBound, CosBound},
    [](double X, double* Values) {
        Values[0] = DeterministicSin(X);
        Values[1] = DeterministicCos(X);
    },
    [](TReference& Reference, double X, double* Values) { Reference.SinCos(X, Values[0], Values[1]); }};

// Handles the arguments in [Begin, End) and writes to Worsts[0] up to Outputs - 1. The reference
// is local, so threads share no MPFR numbers, only the constant Check and Values.
void Measure(const TCheck& Check, const std::vector<double>& Values, size_t Begin, size_t End, TWorst* Worsts)
{
    TReference Reference;
    for (size_t i = Begin; i < End; ++i) {
        const double X = Values[i];
        double Ours[2];
        double Correct[2];
        Check.Ours(X, Ours);
        Check.Correct(Reference, X, Correct);
        for (int f = 0; f < Check.Outputs; ++f) {
            // A value unequal to itself is a NaN. Two NaNs count as agreement here whatever their
            // bits.
            if (BitsOf(Ours[f]) == BitsOf(Correct[f]) || (Ours[f] != Ours[f] && Correct[f] != Correct[f]))
                continue;
            TWorst& Worst = Worsts[f];
            ++Worst.NotCorrectlyRounded;
            // Equal bits are already out, so two zeros or two infinities at this point differ in
            // sign. A NaN on one side only is a mismatch as well. Such a case counts as an
            // infinite error, since UlpError could not put a useful number on it.
            const bool Mismatch = (Ours[f] != Ours[f]) != (Correct[f] != Correct[f]) || (Ours[f] == 0 && Correct[f] == 0)
                || (std::isinf(Ours[f]) && std::isinf(Correct[f]));
            Worst.Mismatches += Mismatch ? 1 : 0;
            const double Ulps
                = Mismatch ? std::numeric_limits<double>::infinity() : Reference.UlpError(Check.References[f], X, Ours[f]);
            // Strictly greater, so the first argument with the largest error is the one reported.
            if (Ulps > Worst.Ulps) {
                Worst.Ulps = Ulps;
                Worst.Argument = X;
                Worst.Ours = Ours[f];
                Worst.Correct = Correct[f];
            }
        }
    }
}

// The worst of each output over Values, measured on every core.
std::vector<TWorst> MeasureAll(const TCheck& Check, const std::vector<double>& Values)
{
    // hardware_concurrency may return 0 when the number is not known.
    const size_t Threads = std::max(1U, std::thread::hardware_concurrency());
    // Two slots per thread, at 2 * t + f. The vector has its full size before the threads start,
    // so their pointers stay valid, and no two threads write the same slot; that is why there is
    // no lock.
    std::vector<TWorst> Parts(2 * Threads);
    std::vector<std::thread> Workers;
    // Each slice ends where the next begins, so none of the arguments is lost to the division: 10
    // values on 4 threads split at 0, 2, 5, 7 and 10.
    for (size_t t = 0; t < Threads; ++t)
        Workers.emplace_back(Measure, std::cref(Check), std::cref(Values), Values.size() * t / Threads,
            Values.size() * (t + 1) / Threads, &Parts[2 * t]);
    for (std::thread& Worker : Workers)
        Worker.join();
    std::vector<TWorst> Worsts(2);
    for (int f = 0; f < 2; ++f) {
        // Summed apart from Worsts, because taking over a worse Part replaces the whole struct,
        // its counts included.
        int64_t NotCorrectlyRounded = 0;
        int64_t Mismatches = 0;
        for (size_t t = 0; t < Threads; ++t) {
            const TWorst& Part = Parts[2 * t + f];
            if (Part.Ulps > Worsts[f].Ulps)
                Worsts[f] = Part;
            NotCorrectlyRounded += Part.NotCorrectlyRounded;
            Mismatches += Part.Mismatches;
        }
        Worsts[f].NotCorrectlyRounded = NotCorrectlyRounded;
        Worsts[f].Mismatches = Mismatches;
    }
    return Worsts;
}

// Measures the sets one after the other and prints a line for each function and set. The checks
// are EXPECTs, so a set above its bound doesn't hide the figures of the later ones.
void ExpectWithinBounds(const TCheck& Check, const std::vector<TArguments>& Sets)
{
    double Largest[2] = {0, 0};
    size_t Count = 0;
    for (const TArguments& Set : Sets) {
        const std::vector<TWorst> Worsts = MeasureAll(Check, Set.Values);
        for (int f = 0; f < Check.Outputs; ++f) {
            const TWorst& Worst = Worsts[f];
            std::printf(
                "%-4s %-34s %8zu arguments, %6.3f%% not correctly rounded, largest error %.4f ulp at %a (%a, correct %a)\n",
                Check.Names[f], Set.Name.c_str(), Set.Values.size(),
                100.0 * static_cast<double>(Worst.NotCorrectlyRounded) / static_cast<double>(Set.Values.size()), Worst.Ulps,
                Worst.Argument, Worst.Ours, Worst.Correct);
            EXPECT_EQ(Worst.Mismatches, 0) << Check.Names[f] << ", " << Set.Name;
            EXPECT_LE(Worst.Ulps, Check.Bounds[f]) << Check.Names[f] << ", " << Set.Name << ", at " << Worst.Argument;
            Largest[f] = std::max(Largest[f], Worst.Ulps);
        }
        Count += Set.Values.size();
    }
    for (int f = 0; f < Check.Outputs; ++f)
        std::printf(
            "%-4s largest error over %zu arguments: %.4f ulp (bound %.2f)\n", Check.Names[f], Count, Largest[f], Check.Bounds[f]);
}

// Built at the first call and kept, so the accuracy test and the kernel test use the same values
// without generating millions of them twice. TrigSets works the same way.
const std::vector<TArguments>& ExpSets()
{
    static const std::vector<TArguments> Sets = ExpArguments();
    return Sets;
}

const std::vector<TArguments>& TrigSets()
{
    static const std::vector<TArguments> Sets = TrigArguments();
    return Sets;
}

}

TEST(MathAccuracyTest, ExpWithinItsBoundOfTheCorrectlyRoundedValue)
{
    ExpectWithinBounds(ExpCheck, ExpSets());
}

TEST(MathAccuracyTest, SinAndCosWithinTheirBoundsOfTheCorrectlyRoundedValues)
{
    ExpectWithinBounds(SinCosCheck, TrigSets());
}

// The kernels' lanes and the one-value functions, bit for bit, NaNs included.
TEST(MathAccuracyTest, EveryKernelGivesTheOneValueBits)
{
    // Joins both collections, so exp also gets the angles and the sine and cosine also get exp's
    // arguments.
    std::vector<double> Values;
    for (const std::vector<TArguments>* Sets : {&ExpSets(), &TrigSets()})
        for (const TArguments& Set : *Sets)
            Values.insert(Values.end(), Set.Values.begin(), Set.Values.end());
    // Cuts the length to a multiple of MaxLanes, which drops at most MaxLanes - 1 values from the
    // end of the last set.
    Values.resize(Values.size() / MaxLanes * MaxLanes);
    const auto Count = static_cast<int32_t>(Values.size());
    std::vector<double> Exp(Values.size());
    std::vector<double> Sin(Values.size());
    std::vector<double> Cos(Values.size());
    for (size_t i = 0; i < Values.size(); ++i) {
        // The joint function must match the separate ones before its results can serve as the
        // reference for the kernels, so a difference stops the test.
        DeterministicSinCos(Values[i], Sin[i], Cos[i]);
        Exp[i] = DeterministicExp(Values[i]);
        ASSERT_EQ(BitsOf(Sin[i]), BitsOf(DeterministicSin(Values[i]))) << Values[i];
        ASSERT_EQ(BitsOf(Cos[i]), BitsOf(DeterministicCos(Values[i]))) << Values[i];
    }
    std::vector<double> LaneExp(Values.size());
    std::vector<double> LaneSin(Values.size());
    std::vector<double> LaneCos(Values.size());
    for (const TFrameKernel* Kernel : FrameKernels()) {
        // A kernel the processor cannot run is named in the output and passed over, not failed.
        if (!KernelRunsHere(*Kernel)) {
            std::printf("%s: this CPU cannot run it\n", Kernel->Name);
            continue;
        }
        Kernel->Math(Values.data(), Count, LaneExp.data(), LaneSin.data(), LaneCos.data());
        int64_t Differences = 0;
        for (size_t i = 0; i < Values.size(); ++i) {
            const bool Same = BitsOf(LaneExp[i]) == BitsOf(Exp[i]) && BitsOf(LaneSin[i]) == BitsOf(Sin[i])
                && BitsOf(LaneCos[i]) == BitsOf(Cos[i]);
            // The count goes up at each difference, but only the first five are reported, so a
            // broken kernel doesn't print millions of failures.
            if (!Same && Differences++ < 5)
                ADD_FAILURE() << Kernel->Name << " differs at " << Values[i];
        }
        std::printf("%s: %zu arguments, %" PRId64 " differences from the one-value functions\n", Kernel->Name, Values.size(),
            Differences);
    }
}
