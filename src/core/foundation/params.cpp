#include "core/foundation/params.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>

#include "core/foundation/faults.h"
#include "core/foundation/setting_keys.h"

namespace {

std::string Lowercase(std::string_view Text)
{
    std::string Result(Text);
    std::transform(Result.begin(), Result.end(), Result.begin(), [](unsigned char C) { return std::tolower(C); });
    return Result;
}

bool IsBlank(char C)
{
    return C != '\n' && std::isspace(static_cast<unsigned char>(C));
}


std::string_view WithoutByteOrderMark(std::string_view Text)
{
    return Text.starts_with("\xEF\xBB\xBF") ? Text.substr(3) : Text;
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

// Reads INI text line by line: a key = value (or key: value) line, a [section], a comment from
// ; or # at the start, or from a ; after a blank. A line is read up to a NUL, as a C string would be.
class TLoader {
public:
    // Editors on some systems begin a UTF-8 file with a byte-order mark, which is no part of its first line.
    TLoader(std::string_view Text, TSettingsWarnings& Warnings) : FRest(WithoutByteOrderMark(Text)), FWarnings(Warnings) {}

    TParams Load()
    {
        while (!FRest.empty()) {
            const size_t End = std::min(FRest.find('\n'), FRest.size());
            std::string_view Line = FRest.substr(0, End);
            FRest.remove_prefix(std::min(End + 1, FRest.size()));
            ++FLine;
            ReadLine(Line);
        }
        return FResult;
    }

    size_t Given() const { return FFirstLine.size(); }

private:
    static constexpr size_t LongestLine = 198;
    static constexpr size_t LongestSection = 49;

    void ReadLine(std::string_view Line)
    {
        if (Line.ends_with('\r'))
            Line.remove_suffix(1);
        if (Line.size() > LongestLine) {
            Warn("longer than " + std::to_string(LongestLine) + " characters; the whole line is ignored");
            return;
        }
        Line = Trimmed(Line);
        // Also behind blanks.
        if (FLine == 1)
            Line = Trimmed(WithoutByteOrderMark(Line));
        if (Line.starts_with('[') && Line.find(']') == std::string_view::npos)
            Warn("a section name needs its closing ]; the line is ignored");
        const bool Setting = !Line.empty() && std::string_view(";#[").find(Line.front()) == std::string_view::npos;
        if (!ReadStatement(Trimmed(Line.substr(0, Line.find('\0')))) && Setting)
            Warn("not a key = value, a [section] or a comment; the line is ignored");
    }

    // Reads a comment, a section or a setting; says whether the line gave a setting.
    bool ReadStatement(std::string_view Line)
    {
        if (Line.empty() || Line.front() == ';' || Line.front() == '#')
            return false;
        if (Line.front() == '[') {
            const size_t Close = CommentOrOneOf(Line.substr(1), "]");
            if (Close < Line.size() - 1 && Line[Close + 1] == ']')
                FSection = Trimmed(Line.substr(1, std::min(Close, LongestSection)));
            return false;
        }
        const size_t Separator = CommentOrOneOf(Line, "=:");
        if (Separator == Line.size() || Line[Separator] == ';')
            return false;
        const std::string_view Value = Line.substr(Separator + 1);
        Take(FSection, Trimmed(Line.substr(0, Separator)), Trimmed(Value.substr(0, CommentOrOneOf(Value, ""))));
        return true;
    }

    // The first of Wanted, or of a ; after a blank; the size when there is neither.
    static size_t CommentOrOneOf(std::string_view Text, std::string_view Wanted)
    {
        for (size_t i = 0; i < Text.size(); ++i)
            if (Wanted.find(Text[i]) != std::string_view::npos || (Text[i] == ';' && i > 0 && IsBlank(Text[i - 1])))
                return i;
        return Text.size();
    }

    void Take(std::string_view Section, std::string_view Name, std::string_view Value)
    {
        const TSettingKey* Setting = FindSettingKey(Name);
        if (Lowercase(Section) != "settings") {
            if (Setting)
                Warn(std::string(Setting->Name) + " stands outside [Settings] and is not read");
            return;
        }
        if (!Setting) {
            // The nearest key costs a comparison with every key: only for a warning that is kept.
            std::string Text;
            if (FWarnings.KeepsNext())
                Text.append(1, '"').append(Name).append("\" is not a setting; did you mean ").append(NearestSettingKey(Name).Name).append("?");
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

    void Warn(std::string Text) { FWarnings.Add(FLine, std::move(Text)); }

    std::string_view FRest;
    TSettingsWarnings& FWarnings;
    int64_t FLine = 0;
    std::string FSection;
    std::map<const TSettingKey*, int64_t> FFirstLine; // the line of each key's first value
    TParams FResult;
};

}

// Blanks around a name or a value do not count, also inside the brackets of a section.
std::string_view Trimmed(std::string_view Text)
{
    while (!Text.empty() && IsBlank(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

TParams TParams::FromText(std::string_view Text, TSettingsWarnings* Warnings, size_t* Given)
{
    TSettingsWarnings Ignored;
    TLoader Loader(Text, Warnings ? *Warnings : Ignored);
    TParams Result = Loader.Load();
    if (Given)
        *Given = Loader.Given();
    Result.DoubleBaseAngle = Result.BaseAngle * 2;
    Result.WindowWidth = 400;
    Result.WindowHeight = 400;
    return Result;
}
