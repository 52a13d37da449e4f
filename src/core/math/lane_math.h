#pragma once

// exp, sin and cos written once for any lane type: double, or a vector of doubles of the
// compilers' vector extensions (__m128d, __m256d, __m512d, wasm's v128 as two doubles). Each
// lane gets the same operations in the same order, and every operation is an IEEE-754 basic
// operation in round-to-nearest or an exact bit operation, so every lane width gives the same
// bits. docs/deterministic-math.md gives every constant and step.
//
// Everything here has internal linkage: the kernels compile it for their own CPUs, and no copy
// of it may stand in for another at link time.
#include <cstdint>
#if defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace {
namespace lane_math {

// The lanes' bits: a 64-bit integer for each lane (unsigned for one value, signed in a vector).
template <typename V> struct TLaneTraits {
    using TBits = decltype(V{} < V{});
    static constexpr int Width = sizeof(V) / sizeof(double);
};
template <> struct TLaneTraits<double> {
    using TBits = uint64_t;
    static constexpr int Width = 1;
};
template <typename V> using TBits = typename TLaneTraits<V>::TBits;
template <typename V> inline constexpr int Width = TLaneTraits<V>::Width;

template <typename V> V Splat(double Value)
{
    if constexpr (Width<V> == 1)
        return Value;
    else {
        V Vector{};
        for (int i = 0; i < Width<V>; ++i)
            Vector[i] = Value;
        return Vector;
    }
}

template <typename V> TBits<V> BitsOf(V X)
{
    return __builtin_bit_cast(TBits<V>, X);
}

template <typename V> V FromBits(TBits<V> Bits)
{
    return __builtin_bit_cast(V, Bits);
}

template <typename V> double Lane(V X, int i)
{
    if constexpr (Width<V> == 1)
        return X;
    else
        return X[i];
}

template <typename V> void SetLane(V& X, int i, double Value)
{
    if constexpr (Width<V> == 1)
        X = Value;
    else
        X[i] = Value;
}

// Masks are comparisons' results, every bit of a lane set or none: the sign bits (or in
// WebAssembly any bit) tell, in one instruction where the target has it.
template <typename TMask> bool AnyLane(TMask Mask)
{
    if constexpr (sizeof(TMask) == 1)
        return Mask;
#if defined(__AVX512F__)
    else if constexpr (sizeof(TMask) == 64)
        return _mm512_test_epi64_mask(__builtin_bit_cast(__m512i, Mask), __builtin_bit_cast(__m512i, Mask)) != 0;
#endif
#if defined(__AVX__)
    else if constexpr (sizeof(TMask) == 32)
        return _mm256_movemask_pd(__builtin_bit_cast(__m256d, Mask)) != 0;
#endif
#if defined(__SSE2__)
    else if constexpr (sizeof(TMask) == 16)
        return _mm_movemask_pd(__builtin_bit_cast(__m128d, Mask)) != 0;
#endif
#if defined(__wasm_simd128__)
    else if constexpr (sizeof(TMask) == 16)
        return wasm_v128_any_true(__builtin_bit_cast(v128_t, Mask));
#endif
    else {
        bool Any = false;
        for (int i = 0; i < static_cast<int>(sizeof(TMask) / 8); ++i)
            Any = Any || Mask[i] != 0;
        return Any;
    }
}

template <typename TMask> TMask Not(TMask Mask)
{
    if constexpr (sizeof(TMask) == 1)
        return !Mask;
    else
        return ~Mask;
}

// Clears the sign bit; for one value, without the round trip through an integer register.
template <typename V> V Abs(V X)
{
    if constexpr (Width<V> == 1)
        return __builtin_fabs(X);
    else
        return FromBits<V>(BitsOf(X) & 0x7FFFFFFFFFFFFFFF);
}

// Adding and subtracting 1.5 * 2^52 rounds |X| < 2^51 to the nearest integer, ties to even; the
// sum's low bits then hold that integer in two's complement.
inline constexpr double RoundingShift = 0x1.8p52;
inline constexpr uint64_t QuietNaNBits = 0x7FF8000000000000;

// --- exp ---

// exp(X) = 2^M * 2^(J/64) * exp(r), where K = 64 M + J (0 <= J < 64) is the integer nearest to
// 64 X / ln 2 and r = X - K ln 2 / 64.
inline constexpr double SixtyFourOverLn2 = 0x1.71547652b82fep+6;
// ln 2 / 64 as a 32-bit head, so that K * Ln2Hi is exact for |K| < 2^21, and the rest.
inline constexpr double Ln2Hi = 0x1.62e42feep-7;
inline constexpr double Ln2Lo = 0x1.a39ef35793c76p-39;
// exp(r) - 1 - r = r^2 * (E[0] + E[1] r + ... + E[4] r^4) on |r| <= 0.005416, relative error 2^-68.
inline constexpr double E[5] = {0x1p-1, 0x1.5555555555254p-3, 0x1.5555555555855p-5, 0x1.11111d9101b48p-7, 0x1.6c16c7ad842abp-10};
// 2^(J/64) rounded, and the rest rounded.
inline constexpr double ExpTableHi[64] = {0x1.0000000000000p+0, 0x1.02c9a3e778061p+0, 0x1.059b0d3158574p+0, 0x1.0874518759bc8p+0,
    0x1.0b5586cf9890fp+0, 0x1.0e3ec32d3d1a2p+0, 0x1.11301d0125b51p+0, 0x1.1429aaea92de0p+0, 0x1.172b83c7d517bp+0,
    0x1.1a35beb6fcb75p+0, 0x1.1d4873168b9aap+0, 0x1.2063b88628cd6p+0, 0x1.2387a6e756238p+0, 0x1.26b4565e27cddp+0,
    0x1.29e9df51fdee1p+0, 0x1.2d285a6e4030bp+0, 0x1.306fe0a31b715p+0, 0x1.33c08b26416ffp+0, 0x1.371a7373aa9cbp+0,
    0x1.3a7db34e59ff7p+0, 0x1.3dea64c123422p+0, 0x1.4160a21f72e2ap+0, 0x1.44e086061892dp+0, 0x1.486a2b5c13cd0p+0,
    0x1.4bfdad5362a27p+0, 0x1.4f9b2769d2ca7p+0, 0x1.5342b569d4f82p+0, 0x1.56f4736b527dap+0, 0x1.5ab07dd485429p+0,
    0x1.5e76f15ad2148p+0, 0x1.6247eb03a5585p+0, 0x1.6623882552225p+0, 0x1.6a09e667f3bcdp+0, 0x1.6dfb23c651a2fp+0,
    0x1.71f75e8ec5f74p+0, 0x1.75feb564267c9p+0, 0x1.7a11473eb0187p+0, 0x1.7e2f336cf4e62p+0, 0x1.82589994cce13p+0,
    0x1.868d99b4492edp+0, 0x1.8ace5422aa0dbp+0, 0x1.8f1ae99157736p+0, 0x1.93737b0cdc5e5p+0, 0x1.97d829fde4e50p+0,
    0x1.9c49182a3f090p+0, 0x1.a0c667b5de565p+0, 0x1.a5503b23e255dp+0, 0x1.a9e6b5579fdbfp+0, 0x1.ae89f995ad3adp+0,
    0x1.b33a2b84f15fbp+0, 0x1.b7f76f2fb5e47p+0, 0x1.bcc1e904bc1d2p+0, 0x1.c199bdd85529cp+0, 0x1.c67f12e57d14bp+0,
    0x1.cb720dcef9069p+0, 0x1.d072d4a07897cp+0, 0x1.d5818dcfba487p+0, 0x1.da9e603db3285p+0, 0x1.dfc97337b9b5fp+0,
    0x1.e502ee78b3ff6p+0, 0x1.ea4afa2a490dap+0, 0x1.efa1bee615a27p+0, 0x1.f50765b6e4540p+0, 0x1.fa7c1819e90d8p+0};
inline constexpr double ExpTableLo[64] = {0x0.0p+0, -0x1.19083535b085dp-56, 0x1.d73e2a475b465p-55, 0x1.186be4bb284ffp-57,
    0x1.8a62e4adc610bp-54, 0x1.03a1727c57b53p-59, -0x1.6c51039449b3ap-54, -0x1.32fbf9af1369ep-54, -0x1.19041b9d78a76p-55,
    0x1.e5b4c7b4968e4p-55, 0x1.e016e00a2643cp-54, 0x1.dc775814a8495p-55, 0x1.9b07eb6c70573p-54, 0x1.2bd339940e9d9p-55,
    0x1.612e8afad1255p-55, 0x1.0024754db41d5p-54, 0x1.6f46ad23182e4p-55, 0x1.32721843659a6p-54, -0x1.63aeabf42eae2p-54,
    -0x1.5e436d661f5e3p-56, 0x1.ada0911f09ebcp-55, -0x1.ef3691c309278p-58, 0x1.89b7a04ef80d0p-59, 0x1.3c1a3b69062f0p-56,
    0x1.d4397afec42e2p-56, -0x1.4b309d25957e3p-54, -0x1.07abe1db13cadp-55, 0x1.9bb2c011d93adp-54, 0x1.6324c054647adp-54,
    0x1.ba6f93080e65ep-54, -0x1.383c17e40b497p-54, -0x1.bb60987591c34p-54, -0x1.bdd3413b26456p-54, -0x1.bbe3a683c88abp-57,
    -0x1.16e4786887a99p-55, -0x1.0245957316dd3p-54, -0x1.41577ee04992fp-55, 0x1.05d02ba15797ep-56, -0x1.d4c1dd41532d8p-54,
    -0x1.fc6f89bd4f6bap-54, 0x1.6e9f156864b27p-54, 0x1.5cc13a2e3976cp-55, -0x1.75fc781b57ebcp-57, -0x1.d185b7c1b85d1p-54,
    0x1.c7c46b071f2bep-56, -0x1.359495d1cd533p-54, -0x1.d2f6edb8d41e1p-54, 0x1.0fac90ef7fd31p-54, 0x1.7a1cd345dcc81p-54,
    -0x1.2805e3084d708p-57, -0x1.5584f7e54ac3bp-56, 0x1.23dd07a2d9e84p-55, 0x1.11065895048ddp-55, 0x1.2884dff483cadp-54,
    0x1.503cbd1e949dbp-56, -0x1.cbc3743797a9cp-54, 0x1.2ed02d75b3707p-55, 0x1.c2300696db532p-54, -0x1.1a5cd4f184b5cp-54,
    0x1.39e8980a9cc8fp-55, -0x1.e9c23179c2893p-54, 0x1.dc7f486a4b6b0p-54, 0x1.9d3e12dd8a18bp-54, 0x1.74853f3a5931ep-55};

template <typename V> [[gnu::always_inline]] inline V Lookup(const double* Table, TBits<V> Index)
{
    if constexpr (Width<V> == 1)
        return Table[Index];
    else {
        V Values{};
        // Rolled, clang's WebAssembly keeps the vector in memory and each lane's store stalls its reload.
#pragma GCC unroll 8
        for (int i = 0; i < Width<V>; ++i)
            Values[i] = Table[Index[i]];
        return Values;
    }
}

template <typename V> struct TExpParts {
    TBits<V> Bits; // of K + RoundingShift: J in the low 6 bits, M above them
    V R;
    V R2;
    V P; // (exp(r) - 1 - r) / r^2
    V TableHi;
    V TableLo;
};

// For |X| <= 746.
template <typename V> [[gnu::always_inline]] inline TExpParts<V> ExpParts(V X)
{
    const V Shifted = X * SixtyFourOverLn2 + RoundingShift;
    const V K = Shifted - RoundingShift;
    const V Hi = X - K * Ln2Hi; // exact
    const V Lo = K * Ln2Lo;
    TExpParts<V> Parts;
    Parts.Bits = BitsOf(Shifted);
    Parts.R = Hi - Lo;
    Parts.R2 = Parts.R * Parts.R;
    Parts.P = (E[0] + Parts.R * E[1]) + Parts.R2 * ((E[2] + Parts.R * E[3]) + Parts.R2 * E[4]);
    Parts.TableHi = Lookup<V>(ExpTableHi, Parts.Bits & 63);
    Parts.TableLo = Lookup<V>(ExpTableLo, Parts.Bits & 63);
    return Parts;
}

// T exp(r) for T = Hi + Lo: only the last addition rounds at the result's scale.
template <typename V> [[gnu::always_inline]] inline V TimesExpR(V Hi, V Lo, const TExpParts<V>& Parts)
{
    return Hi + ((Hi * Parts.R + Lo) + (Hi * Parts.R2) * Parts.P);
}

// 2^m for an integer m from -1022 to 1023.
template <typename V> [[gnu::always_inline]] inline V PowerOfTwo(TBits<V> Exponent)
{
    return FromBits<V>(((Exponent + 1023) & 0x7FF) << 52);
}

inline constexpr uint64_t ShiftedM = 0x4338000000000000 >> 6; // RoundingShift's bits over 64

// Results that overflow or are subnormal, and infinite or NaN arguments.
template <typename V> [[gnu::noinline]] V ExpAtTheEdges(V X)
{
    V Clamped = X > 710.0 ? Splat<V>(710) : X;
    Clamped = Clamped < -746.0 ? Splat<V>(-746) : Clamped;
    const TExpParts<V> Parts = ExpParts(Clamped);
    const TBits<V> M = (Parts.Bits >> 6) - ShiftedM;
    // Normal and overflowing results: 2^M as 2^M1 * 2^M2, each a double; the first product is
    // exact, the second rounds only on overflow.
    const TBits<V> M1 = ((M + 2048) >> 1) - 1024;
    const V Large = (TimesExpR(Parts.TableHi, Parts.TableLo, Parts) * PowerOfTwo<V>(M1)) * PowerOfTwo<V>(M - M1);
    // Subnormal results, for M <= -1022: Y = exp(X) * 2^1022 < 1 rounded once, where the
    // subnormals' last place falls, by adding 1 (musl's way).
    const V Scale = PowerOfTwo<V>(M + 1022);
    const V Hi = Parts.TableHi * Scale;
    const V Tail = (Hi * Parts.R + Parts.TableLo * Scale) + (Hi * Parts.R2) * Parts.P;
    const V Y = Hi + Tail;
    const V Lo = (Hi - Y) + Tail;
    const V One = Y + 1.0;
    const V Small = ((One + (((1.0 - One) + Y) + Lo)) - 1.0) * 0x1p-1022;
    const V K = FromBits<V>(Parts.Bits) - RoundingShift;
    const V Result = ((K < -65344.0) & (Y < 1.0)) ? Small : Large;
    return X != X ? FromBits<V>(BitsOf(Splat<V>(0)) | QuietNaNBits) : Result;
}

template <typename V> [[gnu::always_inline]] inline V Exp(V X)
{
    const TExpParts<V> Parts = ExpParts(X);
    // Up to 700 the result and 2^(J/64) 2^M are normal: the scaling is exact.
    const V Scale = PowerOfTwo<V>((Parts.Bits >> 6) - ShiftedM);
    V Result = TimesExpR(Parts.TableHi * Scale, Parts.TableLo * Scale, Parts);
    const auto Edge = Not(Abs(X) <= 700.0);
    if (AnyLane(Edge))
        Result = Edge ? ExpAtTheEdges(X) : Result;
    return Result;
}

// --- sin and cos ---

inline constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 as three 33-bit pieces, so that K * piece is exact for |K| < 2^20, and the rest.
inline constexpr double HalfPi1 = 0x1.921fb544p+0;
inline constexpr double HalfPi2 = 0x1.0b4611a6p-34;
inline constexpr double HalfPi3 = 0x1.3198a2ep-69;
inline constexpr double HalfPi4 = 0x1.b839a252049c1p-104;
// Beyond this the reduction uses 1216 bits of 2/pi.
inline constexpr double CodyWaiteLimit = 0x1p20;
// Below this sin x rounds to x and cos x to 1.
inline constexpr double TinyAngle = 0x1p-27;
// sin r = r + r^3 (S[0] + S[1] z + ... + S[6] z^6), z = r^2, on |r| <= 0.7854, relative error 2^-60.9.
inline constexpr double S[7] = {-0x1.5555555555555p-3, 0x1.111111111101fp-7, -0x1.a01a019fe8de3p-13, 0x1.71de3a10d6dfap-19,
    -0x1.ae63f8fdcfee4p-26, 0x1.60e684bd20482p-33, -0x1.8db5af94e605ap-41};
// cos r = 1 - z/2 + z^2 (C[0] + C[1] z + ... + C[5] z^5), relative error 2^-60.5.
inline constexpr double C[6] = {0x1.5555555555555p-5, -0x1.6c16c16c168cap-10, 0x1.a01a019f3838dp-16, -0x1.27e4fa02e37cfp-22,
    0x1.1eeb57d2a9dd4p-29, -0x1.907384eb301ddp-37};

// The bits of 2/pi after the binary point, 32 to a word, the most significant first.
inline constexpr uint32_t TwoOverPiBits[]
    = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0,
        0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484, 0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4,
        0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F, 0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D,
        0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB};
inline constexpr double HalfPiHi = 0x1.921fb54442d18p+0;
inline constexpr double HalfPiLo = 0x1.1a62633145c07p-54;

// X - K * pi/2 as Hi + Lo, and K mod 4.
struct TReduced {
    double Hi;
    double Lo;
    uint64_t Quadrant;
};

// Sum and rounding error of A + B, for any A and B.
template <typename V> void TwoSum(V A, V B, V& Sum, V& Error)
{
    Sum = A + B;
    const V BPart = Sum - A;
    Error = (A - (Sum - BPart)) + (B - BPart);
}

// Product and rounding error of A * B, by Veltkamp's splitting and Dekker's product.
inline void TwoProduct(double A, double B, double& Product, double& Error)
{
    constexpr double Splitter = 0x1p27 + 1;
    const double AScaled = A * Splitter;
    const double AHigh = AScaled - (AScaled - A);
    const double ALow = A - AHigh;
    const double BScaled = B * Splitter;
    const double BHigh = BScaled - (BScaled - B);
    const double BLow = B - BHigh;
    Product = A * B;
    Error = ((AHigh * BHigh - Product) + AHigh * BLow + ALow * BHigh) + ALow * BLow;
}

// 64 bits of a little-endian number of 32-bit limbs, from bit First up.
inline uint64_t BitsFrom(const uint32_t* Limbs, int First)
{
    const int Limb = First / 32;
    const int Offset = First % 32;
    const uint64_t Low = Limbs[Limb] | uint64_t{Limbs[Limb + 1]} << 32;
    if (Offset == 0)
        return Low;
    return Low >> Offset | uint64_t{Limbs[Limb + 2]} << (64 - Offset);
}

inline double ScaledBy(double X, int Exponent)
{
    return X * __builtin_bit_cast(double, uint64_t(1023 + Exponent) << 52);
}

// Payne and Hanek's reduction, for finite |X| >= CodyWaiteLimit: X * 2/pi with enough of
// 2/pi's bits that the remainder keeps 53 bits whatever its size.
[[gnu::noinline]] inline TReduced ReduceLarge(double X)
{
    const uint64_t Bits = __builtin_bit_cast(uint64_t, X);
    const int Exponent = static_cast<int>(Bits >> 52 & 0x7FF) - 1075; // |X| = Mantissa * 2^Exponent
    if (Exponent == 0x7FF - 1075)
        return {X - X, X - X, 0};
    const uint64_t Mantissa = (Bits & 0xFFFFFFFFFFFFF) | uint64_t{1} << 52;
    // Words before First give multiples of 4, which change no quadrant; eight words from
    // First give the quadrant and at least 223 bits of the fraction.
    const int First = Exponent >= 2 ? (Exponent - 2) / 32 : 0;
    uint32_t Product[12] = {};
    const uint64_t Parts[2] = {Mantissa & 0xFFFFFFFF, Mantissa >> 32};
    for (int Start = 0; Start < 2; ++Start) {
        uint64_t Carry = 0;
        for (int w = 0; w < 8; ++w) {
            const uint64_t Sum = Parts[Start] * TwoOverPiBits[First + 7 - w] + Product[Start + w] + Carry;
            Product[Start + w] = static_cast<uint32_t>(Sum);
            Carry = Sum >> 32;
        }
        Product[Start + 8] = static_cast<uint32_t>(Carry);
    }
    // |X| * 2/pi = Product * 2^-Point, modulo 4.
    const int Point = 32 * (First + 8) - Exponent;
    uint64_t Quadrant = BitsFrom(Product, Point) & 3;
    uint64_t Fraction[3] = {BitsFrom(Product, Point - 64), BitsFrom(Product, Point - 128), BitsFrom(Product, Point - 192)};
    // To the nearest quadrant: a fraction of 1/2 or more is taken from the next.
    const bool Negative = Fraction[0] >> 63 != 0;
    if (Negative) {
        Quadrant += 1;
        uint64_t Borrow = 1;
        for (int i = 2; i >= 0; --i) {
            Fraction[i] = ~Fraction[i] + Borrow;
            Borrow = Borrow != 0 && Fraction[i] == 0 ? 1 : 0;
        }
    }
    int Shift = 0; // Fraction * 2^-(192 + Shift) is the remainder's fraction of pi/2
    while (Fraction[0] == 0 && Shift < 128) {
        Fraction[0] = Fraction[1];
        Fraction[1] = Fraction[2];
        Fraction[2] = 0;
        Shift += 64;
    }
    const int Leading = Fraction[0] == 0 ? 0 : __builtin_clzll(Fraction[0]); // never 0: no double is a multiple of pi/2
    if (Leading != 0) {
        Fraction[0] = Fraction[0] << Leading | Fraction[1] >> (64 - Leading);
        Fraction[1] = Fraction[1] << Leading | Fraction[2] >> (64 - Leading);
        Shift += Leading;
    }
    const double High = ScaledBy(static_cast<double>(Fraction[0] >> 11), -53 - Shift);
    const double Low = ScaledBy(static_cast<double>((Fraction[0] & 0x7FF) << 42 | Fraction[1] >> 22), -106 - Shift);
    double Hi;
    double Lo;
    TwoProduct(High, HalfPiHi, Hi, Lo);
    Lo = Lo + (High * HalfPiLo + Low * HalfPiHi);
    const double Sum = Hi + Lo;
    Lo = (Hi - Sum) + Lo;
    Hi = Sum;
    if (Negative != (X < 0))
        Hi = -Hi, Lo = -Lo;
    if (X < 0)
        Quadrant = 0 - Quadrant;
    return {Hi, Lo, Quadrant};
}

template <typename V> [[gnu::always_inline]] inline void SinCos(V X, V& Sin, V& Cos)
{
    using TMask = decltype(X < X);
    // Cody and Waite's reduction: X - K pi/2 = Hi + Lo for |X| < 2^20, with about 150 bits of pi/2.
    const V Shifted = X * TwoOverPi + RoundingShift;
    const V K = Shifted - RoundingShift;
    TBits<V> Quadrant = BitsOf(Shifted);
    const V A = X - K * HalfPi1; // exact
    V Sum1;
    V Error1;
    TwoSum(A, -(K * HalfPi2), Sum1, Error1);
    V Sum2;
    V Error2;
    TwoSum(Sum1, -(K * HalfPi3), Sum2, Error2);
    const V Tail = (Error1 + Error2) - K * HalfPi4;
    V Hi = Sum2 + Tail;
    V Lo = (Sum2 - Hi) + Tail;

    const V Magnitude = Abs(X);
    const TMask Large = Not(Magnitude < CodyWaiteLimit);
    if (AnyLane(Large))
        for (int i = 0; i < Width<V>; ++i)
            if (!(Lane(Magnitude, i) < CodyWaiteLimit)) {
                const TReduced Reduced = ReduceLarge(Lane(X, i));
                SetLane(Hi, i, Reduced.Hi);
                SetLane(Lo, i, Reduced.Lo);
                if constexpr (Width<V> == 1)
                    Quadrant = Reduced.Quadrant;
                else
                    Quadrant[i] = static_cast<int64_t>(Reduced.Quadrant);
            }

    // sin and cos of Hi + Lo, |Hi + Lo| <= pi/4.
    const V Z = Hi * Hi;
    const V Z2 = Z * Z;
    const V Z4 = Z2 * Z2;
    const V Cube = Z * Hi;
    const V SinTail = ((S[1] + Z * S[2]) + Z2 * (S[3] + Z * S[4])) + Z4 * (S[5] + Z * S[6]);
    const V SinR = Hi - (((Z * (0.5 * Lo - Cube * SinTail)) - Lo) - Cube * S[0]);
    const V CosTail = ((C[0] + Z * C[1]) + Z2 * (C[2] + Z * C[3])) + Z4 * (C[4] + Z * C[5]);
    const V HalfZ = 0.5 * Z;
    const V W = 1.0 - HalfZ;
    const V CosR = W + (((1.0 - W) - HalfZ) + (Z2 * CosTail - Hi * Lo));

    // sin(r + K pi/2) and cos(r + K pi/2) by K mod 4.
    const TMask Odd = (Quadrant & 1) != 0;
    V SinX = Odd ? CosR : SinR;
    V CosX = Odd ? SinR : CosR;
    SinX = (Quadrant & 2) != 0 ? -SinX : SinX;
    CosX = ((Quadrant + 1) & 2) != 0 ? -CosX : CosX;

    const TMask Tiny = Magnitude < TinyAngle;
    SinX = Tiny ? X : SinX;
    CosX = Tiny ? Splat<V>(1) : CosX;
    const TMask NotFinite = Not(Magnitude <= 0x1.fffffffffffffp1023);
    const V NaN = FromBits<V>(BitsOf(Splat<V>(0)) | QuietNaNBits);
    Sin = NotFinite ? NaN : SinX;
    Cos = NotFinite ? NaN : CosX;
}

}
}
