/*
 * Turns INI text into a TParams. The parser pulls lines through TTextReader and pushes each key to
 * CollectSetting, which gathers the wanted section in a map; FromText then looks up the keys it
 * knows and has each value found converted. FromFile supplies that text from disk, and
 * DefaultParamsPath names the file beside the executable.
 */
#include "foundation/params.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "files/input_file.h"
#include "foundation/errors.h"
#include "foundation/setting_keys.h"

namespace {

std::string Lowercase(std::string_view Text)
{
    std::string Result(Text);
    // std::tolower is undefined for a negative char, hence the unsigned parameter.
    std::ranges::transform(Result, Result.begin(), [](unsigned char C) { return std::tolower(C); });
    return Result;
}

// Values of the section "Settings" by lowercase key; the first of repeated keys counts.
using TSettingsValues = std::map<std::string, std::string>;

int CollectSetting(void* User, const char* Section, const char* Name, const char* Value)
{
    if (Lowercase(Section) == "settings")
        static_cast<TSettingsValues*>(User)->try_emplace(Lowercase(Name), Value);
    // inih takes 0 as an error, so keys of other sections are passed over as successes.
    return 1;
}

// Reads INI text line by line as fgets reads a file.
struct TTextReader {
    std::string_view Rest;

    static char* ReadLine(char* Line, int Size, void* Stream)
    {
        auto& Reader = *static_cast<TTextReader*>(Stream);
        if (Reader.Rest.empty())
            return nullptr;
        const size_t Room = static_cast<size_t>(Size - 1);
        // Looking no further than the line buffer keeps a file without line breaks linear.
        const size_t EndOfLine = Reader.Rest.substr(0, Room).find('\n');
        // With Size 8 and Rest "ab\ncd", Room is 7 and the break is at 2, so 3 bytes go out and
        // "cd" stays for the next call.
        const size_t Length = std::min(Room, EndOfLine == std::string_view::npos ? Reader.Rest.size() : EndOfLine + 1);
        std::memcpy(Line, Reader.Rest.data(), Length);
        Line[Length] = '\0';
        Reader.Rest.remove_prefix(Length);
        return Line;
    }
};

}

TParams TParams::FromText(std::string_view Text)
{
    TSettingsValues Values;
    TTextReader Reader{Text};
    ini_parse_stream(&TTextReader::ReadLine, &Reader, &CollectSetting, &Values);

    TParams Result;
    for (const TSettingKey& Key : SettingKeys()) {
        const auto Found = Values.find(Lowercase(Key.Name));
        if (Found != Values.end())
            ReadSetting(Result, Key, Found->second);
    }
    // Derived after the loop, when BaseAngle has its final value.
    Result.DoubleBaseAngle = Result.BaseAngle * 2;
    Result.WindowWidth = 400;
    Result.WindowHeight = 400;
    return Result;
}

TParams TParams::FromFile(const std::filesystem::path& Path)
{
    // The test below is for an absent text, not an empty one: empty text goes on to FromText and
    // leaves the defaults.
    const std::optional<std::string> Text = ReadInputFileIfPresent(Path);
    if (!Text)
        throw TMinebotsError(MissingIniMessage);
    return FromText(*Text);
}

std::filesystem::path DefaultParamsPath()
{
    std::error_code Error;
    // The error_code form does not throw, so a failure becomes the program's own error.
    const std::filesystem::path Program = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (Error)
        throw TMinebotsError("cannot find the folder of this program, where Params.ini is: /proc/self/exe: " + Error.message());
    return Program.parent_path() / "Params.ini";
}
