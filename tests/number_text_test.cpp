// The number formatter writes what libstdc++'s std::to_chars writes, on every kind of double.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/foundation/number_text.h"

namespace {

// Checks two number-to-text conversions against std::to_chars: TNumberText, which must match its
// shortest form, and GeneralNumberText, held to the general form with 15 digits. Two helpers build
// the reference text, and the tests feed both sides powers of two, seeded random doubles and
// border values. NaNs and integers are compared with fixed texts instead. The random engines have
// fixed seeds, so a failing value comes up again on the next run.
std::string Expected(double Value)
{
    char Text[64];
    return std::string(Text, std::to_chars(Text, Text + sizeof(Text), Value).ptr);
}

std::string ExpectedGeneral(double Value)
{
    char Text[64];
    return std::string(Text, std::to_chars(Text, Text + sizeof(Text), Value, std::chars_format::general, 15).ptr);
}

TEST(NumberTextTest, EveryPowerOfTwoIsWrittenAsToCharsWritesIt)
{
    // 2^-1074 is the smallest subnormal double and 2^1023 the largest finite power of two, so the
    // loop meets every power of two a double can hold.
    for (int Power = -1074; Power <= 1023; ++Power)
        for (const double Value : {std::ldexp(1.0, Power), -std::ldexp(1.0, Power)})
            ASSERT_EQ(TNumberText(Value).Text(), Expected(Value)) << "2^" << Power;
}

TEST(NumberTextTest, TenMillionRandomDoublesAreWrittenAsToCharsWritesThem)
{
    // Half of them any bit pattern, half the short fractions and whole numbers that runs write.
    std::mt19937_64 Bits(20240601);
    for (int i = 0; i < 10'000'000; ++i) {
        double Value = 0;
        if (i % 2 == 0) {
            const uint64_t Pattern = Bits();
            std::memcpy(&Value, &Pattern, sizeof Value);
            // NaNs have a fixed text of their own, which EveryNanIsOneText checks.
            if (std::isnan(Value))
                continue;
        } else {
            // The shift of 0 to 63 bits spreads the magnitudes from one digit to twenty, and the
            // divisor of 1 to 1000 adds fractions.
            Value = static_cast<double>(Bits() >> (Bits() % 64)) / static_cast<double>(1 + Bits() % 1000);
        }
        ASSERT_EQ(TNumberText(Value).Text(), Expected(Value)) << std::hexfloat << Value;
    }
}

TEST(NumberTextTest, ZerosInfinitiesAndTheBordersOfBothForms)
{
    for (const double Value : {0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             100000.0, 123456.0, 1e21, 1.2345678901234567e21, 1e22, 0.0001, 0.00012345, 1e-5, std::numeric_limits<double>::max(),
             std::numeric_limits<double>::denorm_min(), 7.033333333333333})
        EXPECT_EQ(TNumberText(Value).Text(), Expected(Value)) << std::hexfloat << Value;
}

TEST(NumberTextTest, EveryNanIsOneText)
{
    // A quiet NaN, the same with the sign bit set, a signalling NaN with the smallest payload, and
    // all bits set: sign and payload must not show in the text.
    const uint64_t Patterns[] = {0x7FF8000000000000, 0xFFF8000000000000, 0x7FF0000000000001, 0xFFFFFFFFFFFFFFFF};
    for (const uint64_t Pattern : Patterns) {
        double Value = 0;
        std::memcpy(&Value, &Pattern, sizeof Value);
        EXPECT_EQ(TNumberText(Value).Text(), "nan") << std::hex << Pattern;
        EXPECT_EQ(GeneralNumberText(Value, 15), "nan") << std::hex << Pattern;
    }
}

TEST(NumberTextTest, AnIntegerIsWrittenInDigitsWhereItsDoubleTakesTheExponentForm)
{
    // As a double, 100000 becomes "1e+05" because that is shorter than "100000"; as an int32_t it
    // must keep its digits.
    for (const auto& [Value, Text] : std::initializer_list<std::pair<int32_t, std::string_view>>{
             {100000, "100000"}, {0, "0"}, {-1000000, "-1000000"}, {std::numeric_limits<int32_t>::min(), "-2147483648"}})
        EXPECT_EQ(TNumberText(Value).Text(), Text);
}

TEST(NumberTextTest, TheGeneralFormKeepsFifteenDigits)
{
    std::mt19937_64 Bits(7);
    for (int i = 0; i < 100'000; ++i) {
        const double Value = static_cast<double>(Bits() >> (Bits() % 64)) / static_cast<double>(1 + Bits() % 1000);
        ASSERT_EQ(GeneralNumberText(Value, 15), ExpectedGeneral(Value)) << std::hexfloat << Value;
    }
    // With 15 digits the exponent form starts at 1e15 and below 0.0001, so 0.0001 stays in digits
    // and 1e-5 does not. 123456789012345678 has to be rounded to 1.23456789012346e+17.
    for (const double Value : {0.0, -0.0, 1e15, 1e16, 123456789012345678.0, 1e-5, 0.0001, 2.5})
        EXPECT_EQ(GeneralNumberText(Value, 15), ExpectedGeneral(Value)) << Value;
}

}
