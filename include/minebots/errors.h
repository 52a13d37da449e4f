#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace minebots {

// The kinds of fault that settings which do not fit together can cause in a frame or a breeding:
// World::SettingsAtFault names the settings by the kind, never by the words.
enum class Fault { Other, IndexOutOfBounds, DivisionByZero, InvalidOperation, InvalidInputCount, InvalidOutputCount };

// Every error of the library; what() is the text the programs print.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Message is the whole text; Kind the fault of a frame or a breeding that raised it.
    Error(const std::string& Message, minebots::Fault Kind) : std::runtime_error(Message), FKind(Kind) {}
    // Other but for the faults of a frame or a breeding.
    minebots::Fault Kind() const { return FKind; }

private:
    minebots::Fault FKind = Fault::Other;
};

// A file that cannot be read or written.
class FileError : public Error {
public:
    // Message is the whole text; Path names the file and Reason says what went wrong with it.
    FileError(const std::string& Message, std::string Path, std::string Reason)
        : Error(Message), FPath(std::move(Path)), FReason(std::move(Reason))
    {
    }
    // The file, and what went wrong with it (such as "no such file").
    const std::string& Path() const { return FPath; }
    const std::string& Reason() const { return FReason; }

private:
    std::string FPath;
    std::string FReason;
};

// A setting that cannot be read or cannot make a world: its key and, where one was given, its value.
class SettingsError : public Error {
public:
    // Message is the whole text; Key names the setting and Value is what was given, or empty.
    SettingsError(const std::string& Message, std::string Key, std::string Value)
        : Error(Message), FKey(std::move(Key)), FValue(std::move(Value))
    {
    }
    // The setting, and the value that was given for it (empty where none was).
    const std::string& Key() const { return FKey; }
    const std::string& Value() const { return FValue; }

private:
    std::string FKey;
    std::string FValue;
};

}
