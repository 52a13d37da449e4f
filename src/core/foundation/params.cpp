#include "core/foundation/params.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "core/foundation/errors.h"
#include "core/foundation/setting_keys.h"

namespace {

std::string Lowercase(std::string_view Text)
{
    std::string Result(Text);
    std::ranges::transform(Result, Result.begin(), [](unsigned char C) { return std::tolower(C); });
    return Result;
}

bool IsBlank(char C)
{
    return C != '\n' && std::isspace(static_cast<unsigned char>(C));
}

// Blanks around a name do not count, also inside the brackets of a section.
std::string_view Trimmed(std::string_view Text)
{
    while (!Text.empty() && IsBlank(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

std::string ValueProblem(const TSettingKey& Setting, std::string_view Value)
{
    const std::string Quoted = std::string(Setting.Name) + " = \"" + std::string(Value) + "\" ";
    std::string Problem = std::holds_alternative<int32_t TParams::*>(Setting.Field)
        ? Quoted + "is not a whole number from -2147483648 to 2147483647 (decimal, or hexadecimal after 0x or $)"
        : Quoted + "is not a finite decimal number with . as its point";
    if (Value.find(';') != std::string_view::npos)
        Problem += " (a comment needs a blank before its ;)";
    else if (Value.find('#') != std::string_view::npos)
        Problem += " (after a value, a comment is a blank and a ;)";
    return Problem + "; it reads as 0";
}

// Editors on some systems begin a UTF-8 file with a byte-order mark, which is no part of its first line.
std::string_view WithoutByteOrderMark(std::string_view Text)
{
    return Text.starts_with("\xEF\xBB\xBF") ? Text.substr(3) : Text;
}

// Feeds INI text to the library line by line, as fgets would feed a file, and keeps
// what the library reports. Two habits of the library are kept out: it takes an
// indented line for the continuation of the previous value, so leading blanks are
// removed first; and it splits a line longer than its buffer and reads the tail as
// a line of its own, so such a line is replaced by an empty one.
class TLoader {
public:
    TLoader(std::string_view Text, TSettingsWarnings& Warnings) : FRest(WithoutByteOrderMark(Text)), FWarnings(Warnings) {}

    TParams Load()
    {
        ini_parse_stream(&TLoader::ReadLine, this, &TLoader::Handle, this);
        CheckLineWasRead();
        return FResult;
    }

private:
    static char* ReadLine(char* Line, int Size, void* Self) { return static_cast<TLoader*>(Self)->NextLine(Line, Size); }

    static int Handle(void* Self, const char* Section, const char* Name, const char* Value)
    {
        static_cast<TLoader*>(Self)->Take(Section, Name, Value);
        return 1;
    }

    char* NextLine(char* Line, int Size)
    {
        CheckLineWasRead();
        if (FRest.empty())
            return nullptr;
        const size_t End = std::min(FRest.find('\n'), FRest.size());
        std::string_view Content = FRest.substr(0, End);
        FRest.remove_prefix(std::min(End + 1, FRest.size()));
        ++FLine;
        if (Content.ends_with('\r'))
            Content.remove_suffix(1);

        const size_t Room = static_cast<size_t>(Size) - 2; // the line break and the terminating NUL
        if (Content.size() > Room) {
            Warn("longer than " + std::to_string(Room) + " characters; the whole line is ignored");
            Content = {};
        }
        while (!Content.empty() && IsBlank(Content.front()))
            Content.remove_prefix(1);
        if (Content.starts_with('[') && Content.find(']') == std::string_view::npos)
            Warn("a section name needs its closing ]; the line is ignored");
        FAwaitingSetting = !Content.empty() && std::string_view(";#[").find(Content.front()) == std::string_view::npos;

        if (!Content.empty())
            std::memcpy(Line, Content.data(), Content.size());
        Line[Content.size()] = '\n';
        Line[Content.size() + 1] = '\0';
        return Line;
    }

    // A line that was neither blank, a comment nor a section should have given a key.
    void CheckLineWasRead()
    {
        if (FAwaitingSetting)
            Warn("not a key = value, a [section] or a comment; the line is ignored");
        FAwaitingSetting = false;
    }

    void Take(std::string_view Section, std::string_view Name, std::string_view Value)
    {
        FAwaitingSetting = false;
        const TSettingKey* Setting = FindSettingKey(Name);
        if (Lowercase(Trimmed(Section)) != "settings") {
            if (Setting)
                Warn(std::string(Setting->Name) + " stands outside [Settings] and is not read");
            return;
        }
        if (!Setting) {
            std::string Text(1, '"');
            Text.append(Name).append("\" is not a setting; did you mean ").append(NearestSettingKey(Name).Name).append("?");
            Warn(Text);
            return;
        }
        const auto [First, New] = FFirstLine.try_emplace(Setting, FLine);
        if (!New) {
            Warn(std::string(Setting->Name) + " is repeated; the value on line " + std::to_string(First->second) + " counts");
            return;
        }
        if (Value.empty()) {
            Warn(std::string(Setting->Name) + " has no value; it reads as 0");
            return;
        }
        if (!ReadSetting(FResult, *Setting, Value))
            Warn(ValueProblem(*Setting, Value));
    }

    void Warn(const std::string& Text) { FWarnings.Add("line " + std::to_string(FLine) + ": " + Text); }

    std::string_view FRest;
    TSettingsWarnings& FWarnings;
    int64_t FLine = 0;
    bool FAwaitingSetting = false;
    std::map<const TSettingKey*, int64_t> FFirstLine; // the line of each key's first value
    TParams FResult;
};

}

TParams TParams::FromText(std::string_view Text, TSettingsWarnings* Warnings)
{
    TSettingsWarnings Ignored;
    TParams Result = TLoader(Text, Warnings ? *Warnings : Ignored).Load();
    Result.DoubleBaseAngle = Result.BaseAngle * 2;
    Result.WindowWidth = 400;
    Result.WindowHeight = 400;
    return Result;
}
