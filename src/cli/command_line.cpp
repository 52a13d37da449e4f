/*
 * Builds a program's command line on CLI11 and turns the outcome of parsing into an exit status.
 * The constructor registers the shared options, a program adds its own, and Parse comes last.
 * Results are written through references into the caller's variables, which must therefore live
 * until Parse has returned. Numbers arrive as text and go through ParseDecimal; a refusal becomes
 * a ValidationError, which Parse reports as a usage error.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>

namespace {

// Reads a decimal number, or refuses the option with what it expects.
uint64_t DecimalOption(const std::string& Name, const std::string& Text, uint64_t Largest)
{
    const auto Value = ParseDecimal(Text, Largest);
    if (!Value)
        throw CLI::ValidationError(
            Name, "expects a whole number from 0 to " + std::to_string(Largest) + " in decimal digits, not \"" + Text + "\"");
    return *Value;
}

}

TCommandLine::TCommandLine(const std::string& Program, const std::string& Description, TRunOptions& Options)
    : FProgram(Program), FApp(Description, Program)
{
    FApp.set_version_flag("--version", Program + " " + MINEBOTS_VERSION, "Print the version and exit");
    AddPath("--params", Options.ParamsPath, "Settings file (default: Params.ini beside this program)");
    FApp.add_option_function<std::string>(
            "--seed",
            [&Options](
                const std::string& Text) { Options.Seed = DecimalOption("--seed", Text, std::numeric_limits<uint64_t>::max()); },
            "Seed of the random generator, for a repeatable run (default: from the clock, printed on stderr)")
        ->type_name("N")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    FApp.add_flag("--strict", Options.Strict, "Treat warnings about the settings file as an error");
}

void TCommandLine::AddCount(const std::string& Name, int32_t& Count, const std::string& Help)
{
    // The default shown in the help is read from Count at this moment, so the caller sets it
    // before adding the option. Given twice, the option takes its last value.
    FApp.add_option_function<std::string>(
            Name,
            [Name, &Count](const std::string& Text) {
                // The cast cannot overflow, as DecimalOption has refused anything above
                // 2147483647.
                Count = static_cast<int32_t>(DecimalOption(Name, Text, std::numeric_limits<int32_t>::max()));
            },
            Help)
        ->type_name("N")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->default_str(std::to_string(Count));
}

void TCommandLine::AddPath(const std::string& Name, std::string& Path, const std::string& Help)
{
    FApp.add_option(Name, Path, Help)
        ->type_name("FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->check(NonEmptyPath());
}

std::optional<int> TCommandLine::Parse(const std::vector<std::string>& Arguments)
{
    // CLI11 takes its arguments last to first.
    std::vector<std::string> Reversed(Arguments.rbegin(), Arguments.rend());
    // The help and version exceptions derive from ParseError in CLI11, so their handlers must
    // stand before the general one, which would end them with status 2.
    try {
        FApp.parse(Reversed);
    } catch (const CLI::CallForHelp&) {
        std::cout << FApp.help();
        return ExitStatus::Success;
    } catch (const CLI::CallForVersion& Version) {
        std::cout << Version.what() << '\n';
        return ExitStatus::Success;
    } catch (const CLI::ParseError& Error) {
        std::cerr << FProgram << ": " << Error.what() << " (see --help)\n";
        return ExitStatus::Usage;
    }
    return std::nullopt;
}

CLI::Validator NonEmptyPath()
{
    return CLI::Validator(
        [](const std::string& Path) { return Path.empty() ? std::string("an empty path names no file") : std::string(); }, "");
}

std::vector<std::string> ArgumentsOf(int argc, char** argv)
{
    // With argc 0 there is no program name to skip; min then gives an empty range instead of one
    // that begins past its end.
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

std::optional<uint64_t> ParseDecimal(std::string_view Text, uint64_t Largest)
{
    // With only digits let through, signs, blanks and "0x10" are refused here, and what remains
    // can fail only by its size.
    if (Text.empty() || Text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    uint64_t Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, 10);
    // A number beyond 64 bits comes back as an error; one that fits is still held to Largest, so
    // "2147483648" is refused when Largest is 2147483647.
    if (Error != std::errc() || End != Text.data() + Text.size() || Value > Largest)
        return std::nullopt;
    return Value;
}
