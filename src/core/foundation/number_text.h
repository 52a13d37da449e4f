#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

// The shortest text that reads back as the same double, in the fixed or the exponent form,
// whichever is shorter (fixed on a tie); every NaN is "nan". An integer is written in decimal digits.
class TNumberText {
public:
    explicit TNumberText(double Value);
    explicit TNumberText(int32_t Value);
    std::string_view Text() const { return {FText, FLength}; }
    friend std::ostream& operator<<(std::ostream& Stream, const TNumberText& Number)
    {
        return Stream.write(Number.FText, static_cast<std::streamsize>(Number.FLength));
    }

private:
    char FText[32];
    size_t FLength = 0;
};

// The general form with at most Digits significant digits and no trailing zeros; every NaN is "nan".
std::string GeneralNumberText(double Value, int Digits);
