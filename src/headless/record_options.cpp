/*
 * Registers the recording options with the command line and turns their text into the path and
 * choices of a TRecordRequest. Registration only stores references to that request; the values
 * arrive later, when the command line is parsed, so the request has to outlive the parsing. The
 * list of generations is read by a parser of its own, whose errors are raised as CLI11 validation
 * errors and so are reported like other usage errors.
 */
#include "headless/record_options.h"

#include <filesystem>
#include <limits>
#include <map>

#include "cli/command_line.h"

namespace {

// "0,40": counts of completed generations, in decimal digits.
std::vector<int32_t> GenerationList(const std::string& Text)
{
    std::vector<int32_t> Generations;
    size_t Start = 0;
    // For "0,40" the first pass finds the comma at 1 and takes "0"; the second starts at 2, finds
    // none and takes "40" to the end. The step then wraps Start round to 0, which does no harm
    // because the loop ends. An empty text or a trailing comma gives an empty piece, which goes
    // through the same check.
    for (size_t Comma = 0; Comma != std::string::npos; Start = Comma + 1) {
        Comma = Text.find(',', Start);
        // The upper limit is what allows the narrowing cast below.
        const auto Count = ParseDecimal(std::string_view(Text).substr(Start, Comma - Start), std::numeric_limits<int32_t>::max());
        if (!Count)
            throw CLI::ValidationError("--record-generations",
                "expects whole numbers in decimal digits parted by commas, such as 0,40, not \"" + Text + "\"");
        Generations.push_back(static_cast<int32_t>(*Count));
    }
    // Holds at least one number, because the loop body runs at least once, and keeps them in the
    // order typed.
    return Generations;
}

}

void AddRecordOptions(TCommandLine& CommandLine, TRecordRequest& Options)
{
    CLI::App& App = CommandLine.App();
    CommandLine.AddPath("--record", Options.Path,
        "Record the frames of the generations of --record-generations as FILE.gif or FILE.webm");
    App.get_option("--record")->check(
        [](const std::string& Path) {
            // The comparison is exact, so ".GIF" is refused. CLI11 takes an empty string from a
            // check as acceptance and other text as the error.
            const std::string Extension = std::filesystem::path(Path).extension().string();
            return Extension == ".gif" || Extension == ".webm" ? std::string() : "expects a file name ending in .gif or .webm";
        },
        "FILE.gif|FILE.webm");
    minebots::RecordOptions& Choices = Options.Choices;
    App.add_option_function<std::string>(
           "--record-generations", [&Choices](const std::string& Text) { Choices.Generations = GenerationList(Text); },
           "The generations to record, each after this many completed generations, in order (default 0,40)")
        ->type_name("LIST")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->needs("--record");
    // The transformer replaces the typed word by its enum value before it is stored. The default
    // string is only what the help shows; the value without the option is the one Choices starts
    // with.
    App.add_option("--record-layout", Choices.Layout, "The recorded generations one after the other, or side by side")
        ->transform(CLI::CheckedTransformer(std::map<std::string, minebots::Layout>{{"sequence", minebots::Layout::Sequence}, {"side", minebots::Layout::Side}}))
        ->type_name("sequence|side")
        ->default_str("sequence")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->needs("--record");
    CommandLine.AddCount("--record-frames", Choices.Every, "Record every Nth frame of each generation, from its first");
    App.get_option("--record-frames")->needs("--record");
}
