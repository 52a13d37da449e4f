/*
 * Turns JSON text into documents and back, with the library's exceptions recast as TMinebotsError.
 * ReadJsonFile adds the path to what ParseJsonText throws, and WriteJsonFile stores exactly what
 * JsonText gives.
 */
#include "io/checkpoint/json_file.h"

#include <new>

#include "core/foundation/errors.h"
#include "io/files/input_file.h"
#include "io/files/whole_file.h"

nlohmann::ordered_json ParseJsonText(std::string_view Text)
{
    // Tested apart, because the parser would stop at byte 1 of 0 and the text would be called
    // truncated.
    if (Text.empty())
        throw TMinebotsError("the file is empty");
    try {
        // "[1," fails at byte 4 of 3 and counts as truncated; "[1,}" fails at byte 4 of 4 and is a
        // syntax error.
        return nlohmann::ordered_json::parse(Text);
    } catch (const nlohmann::ordered_json::parse_error& Error) {
        // The parser stands one past the last byte when the text stopped in the middle.
        if (Error.byte > Text.size())
            throw TMinebotsError("the file is truncated: it ends in the middle of the JSON text");
        throw TMinebotsError("not JSON: a syntax error at byte " + std::to_string(Error.byte));
    } catch (const nlohmann::ordered_json::out_of_range&) {
        // A number such as 1e400 ends here.
        throw TMinebotsError("it holds a number beyond the range of a double, not a finite number");
    } catch (const std::bad_alloc&) {
        throw TMinebotsError("too large to read in the memory this program may take");
    }
}

nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& Path, uint64_t Limit)
{
    const std::string Text = ReadInputFile(Path, Limit);
    try {
        return ParseJsonText(Text);
    } catch (const TMinebotsError& Error) {
        throw TMinebotsError(Path.string() + ": " + Error.what());
    }
}

std::string JsonText(const nlohmann::ordered_json& Document)
{
    return Document.dump(1) + '\n';
}

void WriteJsonFile(const std::filesystem::path& Path, const nlohmann::ordered_json& Document)
{
    WriteWholeFile(Path, JsonText(Document));
}
