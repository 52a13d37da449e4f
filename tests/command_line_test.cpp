// The command line of both programs: options, exit statuses, warnings and start-up limits.
#include <sstream>

#include "program_support.h"
#include "support.h"

using ::testing::HasSubstr;

namespace {

// Returns SmallSettings with the value of one line replaced, for example "iNumSweepers=0" for
// ("iNumSweepers", "0"). The search includes the line break before the key and the "=" after it,
// so a key that is only part of a longer one does not match. Key must therefore be in
// SmallSettings, below its first line, and its line must end with a line break.
std::string WithSetting(const std::string& Key, const std::string& Value)
{
    std::string Text = SmallSettings;
    const size_t Start = Text.find("\n" + Key + "=") + 1;
    Text.replace(Start, Text.find('\n', Start) - Start, Key + "=" + Value);
    return Text;
}

class CommandLineTest : public TProgramFolderTest {
protected:
    std::string Settings() const { return At("Params.ini"); }
};

}

TEST_F(CommandLineTest, ExitStatusesAreTheSameInBothPrograms)
{
    // One command line with what it must give. Status 0 is success, 1 a failure after the options
    // were understood, such as a file that is not there, and 2 an error in the options themselves.
    struct TCase {
        std::vector<std::string> Arguments;
        int Status;
        std::string Output; // a part of standard output
        std::string Errors; // a part of standard error
    };
    const std::string Missing = (Folder / "missing.ini").string();
    const TCase Cases[] = {
        {{"--help"}, 0, "--params FILE", ""},
        {{"--version"}, 0, " 1.0\n", ""},
        {{"--frobnicate"}, 2, "", "--frobnicate"},
        {{"--seed"}, 2, "", "--seed"},
        {{"--seed", "abc"}, 2, "",
            "--seed: expects a whole number from 0 to 18446744073709551615 in decimal digits, not \"abc\""},
        {{"--seed", "18446744073709551616"}, 2, "", "--seed: expects"},
        {{"--seed", "0x10"}, 2, "", "--seed: expects"},
        {{"--seed", "-1"}, 2, "", "--seed: expects"},
        {{"--params"}, 2, "", "--params"},
        {{"--params", Missing}, 1, "", "Couldn't find the ini file!!!!\n(looked for " + Missing + ")\n"},
    };
    // Both programs go through the same table, so a difference in their option handling shows up
    // as a failure that names the program.
    for (const std::string& Program : {Headless, Window}) {
        for (const TCase& Case : Cases) {
            std::vector<std::string> Arguments = Case.Arguments;
            // The program goes in front of its arguments; the case itself stays unchanged, since
            // the window program uses it again.
            Arguments.insert(Arguments.begin(), Program);
            // No display: help, version and usage errors come before Qt starts; the rest runs offscreen.
            const TProgramResult Result
                = RunProgram(Arguments, {.Environment = Case.Status == 1 ? std::vector<std::string>{} : WithoutDisplay});
            const std::string What = Program + " " + Case.Arguments.front();
            EXPECT_EQ(Result.Status, Case.Status) << What << '\n' << Result.Errors;
            // An empty expected part is found in any text, so a case checks only the streams it
            // names.
            EXPECT_THAT(Result.Output, HasSubstr(Case.Output)) << What;
            EXPECT_THAT(Result.Errors, HasSubstr(Case.Errors)) << What;
            // An error in the options takes exactly one line. The missing file, with status 1, has
            // a message of two lines and is left out here.
            if (Case.Status == 2) {
                EXPECT_EQ(LineCount(Result.Errors), 1u) << What << '\n' << Result.Errors;
            }
        }
    }
}

TEST_F(CommandLineTest, CountsAndSeedsAreDecimal)
{
    const auto Run = [&](const std::string& Generations, const std::string& Seed) {
        return RunProgram({Headless, "--params", Settings(), "--generations", Generations, "--seed", Seed});
    };
    const TProgramResult Ten = Run("10", "7");
    // The output has one line more than there are generations: 11 for 10, and 2 for the single
    // generation below.
    EXPECT_EQ(LineCount(Ten.Output), 11u);
    EXPECT_EQ(Run("010", "007").Output, Ten.Output) << "010 is ten, never eight";
    // The largest 64-bit unsigned number, 2^64 - 1, is still a valid seed; the table of the test
    // above refuses the number after it.
    const TProgramResult Largest = Run("1", "18446744073709551615");
    EXPECT_EQ(Largest.Status, 0) << Largest.Errors;
    EXPECT_EQ(LineCount(Largest.Output), 2u);
    // Signs, hexadecimal, exponents, an empty value and a trailing space are refused rather than
    // read in part. 2147483648 is one more than the largest 32-bit signed number.
    for (const char* Refused : {"-3", "+5", "0x10", "1e3", "2147483648", "", "5 "}) {
        const TProgramResult Result = Run(Refused, "7");
        EXPECT_EQ(Result.Status, 2) << Refused;
        EXPECT_EQ(Result.Errors,
            "minebots-headless: --generations: expects a whole number from 0 to 2147483647 in decimal "
            "digits, not \""
                + std::string(Refused) + "\" (see --help)\n");
    }
    EXPECT_EQ(RunProgram({Window, "--generations", "5"}).Status, 2) << "the window has no generation count";
}

TEST_F(CommandLineTest, QtOptionsReachQtInTheWindowProgram)
{
    // Without sweepers no world can be made, so the program ends by itself with status 1 instead
    // of staying open. That message also shows that --params was still read after Qt's options.
    WriteFile(Settings(), WithSetting("iNumSweepers", "0"));
    // Without a display Qt could not start; its own option gives it the offscreen platform. A flag of Qt's that the
    // program took for its own would be refused (status 2).
    for (const auto& [Option, Flag] : {std::pair{"-platform", "-reverse"}, {"--platform", "--reverse"}}) {
        const TProgramResult Result
            = RunProgram({Window, Option, "offscreen", Flag, "--params", Settings()}, {.Environment = WithoutDisplay});
        EXPECT_EQ(Result.Status, 1) << Flag << '\n' << Result.Errors;
        EXPECT_THAT(Result.Errors, HasSubstr("minebots: iNumSweepers is 0: at least one sweeper is needed\n"));
    }
}

TEST_F(CommandLineTest, OnlyTheWindowHasAnInspector)
{
    EXPECT_THAT(RunProgram({Window, "--help"}, {.Environment = WithoutDisplay}).Output,
        HasSubstr("--inspector                 Open the inspector beside the window"));
    // The value has to be attached with "=". A value that is not a yes or no is an error in the
    // options, with status 2, found before a display is needed.
    const TProgramResult Bad = RunProgram({Window, "--inspector=maybe"}, {.Environment = WithoutDisplay});
    EXPECT_EQ(Bad.Status, 2);
    EXPECT_EQ(Bad.Errors, "minebots: Could not convert: --inspector = maybe (see --help)\n");
    EXPECT_EQ(RunProgram({Headless, "--inspector"}).Status, 2);
    // With the other options, up to the world that cannot be made.
    WriteFile(Settings(), WithSetting("iNumSweepers", "0"));
    const TProgramResult Started
        = RunProgram({Window, "-platform", "offscreen", "--inspector", "--seed", "3", "--params", Settings()});
    EXPECT_EQ(Started.Status, 1) << Started.Errors;
    EXPECT_EQ(Started.Errors, "minebots: iNumSweepers is 0: at least one sweeper is needed\n");
}

TEST_F(CommandLineTest, WarningsGoToStderrAndStrictMakesThemAnError)
{
    WriteFile(Settings(), std::string(SmallSettings) + "iNumMine=40\n");
    const std::string Found = Settings() + ": line 21: \"iNumMine\" is not a setting; did you mean iNumMines?";
    const std::string Warning = "minebots-headless: " + Found + "\n";
    // The interface refuses the file under strict with the same text.
    const std::string Refusal = Found + " (1 warning, and --strict makes warnings an error)";
    const TProgramResult Lenient = RunProgram({Headless, "--params", Settings(), "--seed", "1", "--generations", "2"});
    EXPECT_EQ(Lenient.Status, 0);
    EXPECT_EQ(Lenient.Errors, Warning);
    EXPECT_EQ(LineCount(Lenient.Output), 3u);

    // Under --strict the warning is still printed first and the refusal follows it. Standard
    // output stays empty, not even a heading, because the program stops before the run.
    const TProgramResult Strict = RunProgram({Headless, "--params", Settings(), "--seed", "1", "--strict"});
    EXPECT_EQ(Strict.Status, 1);
    EXPECT_EQ(Strict.Errors, Warning + "minebots-headless: " + Refusal + "\n");
    EXPECT_EQ(Strict.Output, "");

    // The window program must give the same two messages under its own name. They are looked for
    // within its standard error, so other lines there do not fail the test.
    const TProgramResult Window_ = RunProgram({Window, "--params", Settings(), "--seed", "1", "--strict"});
    EXPECT_EQ(Window_.Status, 1);
    EXPECT_THAT(Window_.Errors, HasSubstr("minebots: " + Settings() + ": line 21: \"iNumMine\" is not a setting"));
    EXPECT_THAT(Window_.Errors, HasSubstr("minebots: " + Refusal + "\n"));
}

TEST_F(CommandLineTest, AFileOfGarbageCannotFloodTheTerminal)
{
    // The settings stay valid and the 5000 added lines each give a warning, so the run still ends
    // with status 0.
    std::string Garbage = SmallSettings;
    for (int i = 0; i < 5000; ++i)
        Garbage += "garbage " + std::to_string(i) + "\n";
    WriteFile(Settings(), Garbage);
    const TProgramResult Result = RunProgram({Headless, "--params", Settings(), "--seed", "1", "--generations", "1"});
    EXPECT_EQ(Result.Status, 0);
    // Ten warnings are printed in full and one last line counts the rest: 5000 - 10 = 4990, and 10
    // + 1 = 11 lines.
    EXPECT_EQ(LineCount(Result.Errors), 11u) << Result.Errors;
    EXPECT_THAT(Result.Errors, HasSubstr(Settings() + ": and 4990 more warnings\n"));
}

TEST_F(CommandLineTest, SettingsTooLargeForMemoryEndWithOneLine)
{
    // Each case makes a single setting huge and leaves the others small, so the message must name
    // exactly that setting. All values fit in a 32-bit signed number: they are refused for the
    // memory they need, not as numbers out of range.
    const std::pair<const char*, const char*> Cases[] = {
        {"iNumSweepers", "2000000000"},
        {"iNeuronsPerHiddenLayer", "100000000"},
        {"iNumMines", "2000000000"},
        {"iNumHidden", "2147483647"},
    };
    for (const auto& [Key, Value] : Cases) {
        WriteFile(Settings(), WithSetting(Key, Value));
        const std::string Expected = std::string(Key) + " is " + Value + ": the world does not fit in memory";
        // A regression would allocate: the limit stops it long before the machine runs short.
        const TProgramResult Run = RunProgram({Headless, "--params", Settings(), "--seed", "1"}, {.MemoryLimitMegabytes = 1024});
        EXPECT_EQ(Run.Status, 1) << Key << '\n' << Run.Errors;
        EXPECT_THAT(Run.Errors, HasSubstr("minebots-headless: " + Expected));
        // One line also means that no second message, such as one from a failed allocation,
        // follows the refusal.
        EXPECT_EQ(LineCount(Run.Errors), 1u) << Run.Errors;
        const TProgramResult Started
            = RunProgram({Window, "--params", Settings(), "--seed", "1"}, {.MemoryLimitMegabytes = 1024});
        EXPECT_EQ(Started.Status, 1) << Key << '\n' << Started.Errors;
        EXPECT_THAT(Started.Errors, HasSubstr("minebots: " + Expected));
    }
}

TEST_F(CommandLineTest, AnOptionGivenTwiceCountsAsLastGivenAndRepeatableOnesAddUp)
{
    // If the first value counted, or the two were combined, the output would differ from that of a
    // run with seed 2 and 3 generations.
    EXPECT_EQ(RunHeadless({"--seed", "1", "--seed", "2", "--generations", "9", "--generations", "3"}).Output,
        RunHeadless({"--seed", "2", "--generations", "3"}).Output);
    // Unlike --seed, --set adds up: the second one must not replace the first, or the number of
    // sweepers would fall back to that of the file.
    const TProgramResult Set = RunHeadless(
        {"--seed", "1", "--generations", "1", "--set", "iNumSweepers=3", "--set", "iNumTicks=5", "--agents", At("a.csv")});
    EXPECT_EQ(Set.Status, 0) << Set.Errors;
    // A heading and one line for each of the 3 sweepers after a single generation.
    EXPECT_EQ(LineCount(ReadFile(Folder / "a.csv")), 1u + 3) << "both --set apply";
}
