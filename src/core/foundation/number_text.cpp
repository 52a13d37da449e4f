/*
 * Writes numbers as text into a small fixed buffer. A double's shortest digits are first taken
 * apart into bare digits and a power of ten; from these the lengths of the fixed and exponent
 * forms are worked out, and the shorter form is written. NaN, infinity and zero are answered
 * before that step.
 */
#include "core/foundation/number_text.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The shortest round-trip digits, without leading or trailing zeros, and the power of ten of the first.
struct TDecimal {
    // Not terminated; Count tells the end. The shortest digits of a double are at most 17.
    char Digits[20];
    int Count = 0;
    int Exponent = 0;
};

// Magnitude must be finite and above 0: a zero would leave no digits, and the trimming loop would
// run off the front.
TDecimal ShortestDecimal(double Magnitude)
{
    char Text[32];
    const char* End = fmt::format_to_n(Text, sizeof(Text) - 1, FMT_COMPILE("{}"), Magnitude).out;
    TDecimal Result;
    int Point = -1;
    int Leading = 0;
    const char* C = Text;
    for (; C != End && *C != 'e'; ++C) {
        if (*C == '.')
            Point = Result.Count + Leading;
        else if (*C != '0' || Result.Count > 0)
            Result.Digits[Result.Count++] = *C;
        else
            ++Leading;
    }
    const int Power = C == End ? 0 : std::atoi(std::string(C + 1, End).c_str());
    if (Point < 0)
        Point = Result.Count + Leading;
    // Trimmed only after Point is set, so 1200 keeps its exponent 3 while its digits become 12.
    while (Result.Digits[Result.Count - 1] == '0')
        --Result.Count;
    // For 0.0012, Point is 1 and Leading is 3, which gives -3.
    Result.Exponent = Power + Point - 1 - Leading;
    return Result;
}

// Writes the fixed form of a positive Magnitude; returns the end.
char* WriteFixed(char* Out, double Magnitude, const TDecimal& Decimal)
{
    if (Decimal.Exponent < 0) {
        *Out++ = '0';
        *Out++ = '.';
        // Exponent -3 needs two zeros after the point.
        Out = std::fill_n(Out, -Decimal.Exponent - 1, '0');
        return std::copy_n(Decimal.Digits, Decimal.Count, Out);
    }
    if (Decimal.Count > Decimal.Exponent + 1) {
        Out = std::copy_n(Decimal.Digits, Decimal.Exponent + 1, Out);
        *Out++ = '.';
        return std::copy(Decimal.Digits + Decimal.Exponent + 1, Decimal.Digits + Decimal.Count, Out);
    }
    if (Decimal.Count == Decimal.Exponent + 1)
        return std::copy_n(Decimal.Digits, Decimal.Count, Out);
    // A whole number past its shortest digits is written exactly, as printf's %.0f would.
    return fmt::format_to(Out, FMT_COMPILE("{:.0f}"), Magnitude);
}

char* WriteExponent(char* Out, const TDecimal& Decimal)
{
    *Out++ = Decimal.Digits[0];
    if (Decimal.Count > 1) {
        *Out++ = '.';
        Out = std::copy(Decimal.Digits + 1, Decimal.Digits + Decimal.Count, Out);
    }
    *Out++ = 'e';
    *Out++ = Decimal.Exponent < 0 ? '-' : '+';
    return fmt::format_to(Out, FMT_COMPILE("{:02}"), std::abs(Decimal.Exponent));
}

// Two at the least, because WriteExponent pads to two digits.
int DigitsOf(int Value)
{
    return Value >= 100 ? 3 : 2;
}

char* WriteShortest(char* Out, double Value)
{
    // Tested before the sign, so a NaN with its sign bit set gets no minus.
    if (std::isnan(Value))
        return std::copy_n("nan", 3, Out);
    if (std::signbit(Value))
        *Out++ = '-';
    const double Magnitude = std::fabs(Value);
    if (std::isinf(Value))
        return std::copy_n("inf", 3, Out);
    if (Magnitude == 0) {
        *Out++ = '0';
        return Out;
    }
    const TDecimal Decimal = ShortestDecimal(Magnitude);
    const int Exponent = Decimal.Exponent;
    // The sign adds the same to both forms and is left out. 0.0012 takes 6 characters against 7
    // for 1.2e-03 and stays fixed; 100000 takes 6 against 5 for 1e+05 and does not. The result is
    // at most 24 characters with its sign, which fits FText.
    const int FixedLength = Exponent < 0 ? Decimal.Count + 1 - Exponent
        : Decimal.Count > Exponent + 1   ? Decimal.Count + 1
                                         : Exponent + 1;
    const int ExponentLength = Decimal.Count + (Decimal.Count > 1 ? 1 : 0) + 2 + DigitsOf(std::abs(Exponent));
    return FixedLength <= ExponentLength ? WriteFixed(Out, Magnitude, Decimal) : WriteExponent(Out, Decimal);
}

}

TNumberText::TNumberText(double Value) : FLength(static_cast<size_t>(WriteShortest(FText, Value) - FText))
{
}

TNumberText::TNumberText(int32_t Value)
    : FLength(static_cast<size_t>(std::to_chars(FText, FText + sizeof(FText), Value).ptr - FText))
{
}

std::string GeneralNumberText(double Value, int Digits)
{
    // fmt would write a NaN with its sign bit set as -nan.
    return std::isnan(Value) ? "nan" : fmt::format("{:.{}g}", Value, Digits);
}
