#pragma once

#include <charconv>
#include <ostream>
#include <string_view>

// The shortest text that reads back as the same double.
class TNumberText {
public:
    explicit TNumberText(double Value) : FEnd(std::to_chars(FText, FText + sizeof(FText), Value).ptr) {}
    std::string_view Text() const { return {FText, FEnd}; }
    friend std::ostream& operator<<(std::ostream& Stream, const TNumberText& Number)
    {
        return Stream.write(Number.FText, Number.FEnd - Number.FText);
    }

private:
    char FText[32];
    char* FEnd;
};
