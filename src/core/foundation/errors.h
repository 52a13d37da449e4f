#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// The kinds of fault that settings which do not fit together can cause in a frame or a breeding, so
// that the programs can name the settings at fault without reading the message.
enum class TFault { Other, IndexOutOfBounds, DivisionByZero, InvalidOperation, InvalidInputCount, InvalidOutputCount };

// The one exception type of the program; its message is what the user sees.
class TMinebotsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    TMinebotsError(const std::string& Message, TFault Kind) : std::runtime_error(Message), FFault(Kind) {}
    TFault Fault() const { return FFault; }

private:
    TFault FFault = TFault::Other;
};

// An error that one setting causes, made where the fault is found: the setting's key, its value as
// given or held (empty where there is none), and the whole message.
class TSettingError : public TMinebotsError {
public:
    TSettingError(const std::string& Message, std::string Key, std::string Value)
        : TMinebotsError(Message), FKey(std::move(Key)), FValue(std::move(Value))
    {
    }
    const std::string& Key() const { return FKey; }
    const std::string& Value() const { return FValue; }

private:
    std::string FKey;
    std::string FValue;
};

inline constexpr const char* DivisionByZeroMessage = "Floating point division by zero";
inline constexpr const char* InvalidOperationMessage = "Invalid floating point operation";

// "List index out of bounds (%d)" for every list of the program.
[[noreturn]] void RaiseIndexError(int Index);

// Throws unless 0 <= Index < Count.
inline void CheckIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        RaiseIndexError(Index);
}

// The error of dividing Numerator by a zero divisor.
[[noreturn]] void RaiseDivisionError(double Numerator);
