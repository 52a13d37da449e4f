// The table of settings, and what the loader says about a file it cannot fully use.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/foundation/setting_keys.h"
#include "io/files/settings_file.h"
#include "support.h"

namespace {

std::vector<std::string> WarningsOf(const std::string& Text)
{
    TSettingsWarnings Warnings;
    // The settings read are dropped, as only the warnings matter here.
    TParams::FromText(Text, &Warnings);
    return Warnings.Lines();
}

// The keys in the first column of the table under "## Params.ini" in docs/settings.md.
std::vector<std::string> GuideKeys()
{
    // If the guide cannot be opened the list stays empty, and the comparison with the table fails.
    std::ifstream Guide(std::string(MINEBOTS_SOURCE_DIR) + "/docs/settings.md");
    std::vector<std::string> Keys;
    bool InSection = false;
    const std::string RowStart = "| `";
    for (std::string Line; std::getline(Guide, Line);) {
        // Each second-level heading switches the flag on or off. A "### " heading does not begin
        // with "## ", so a subsection stays within its section.
        if (Line.starts_with("## "))
            InSection = Line == "## Params.ini";
        // The search starts behind the opening backtick and so finds the closing one. For "|
        // `iNumMines` | 40 |" that is position 12, and the key is the 9 characters from position
        // 3.
        const size_t End = Line.find('`', RowStart.size());
        if (InSection && Line.starts_with(RowStart) && End != std::string::npos)
            Keys.push_back(Line.substr(RowStart.size(), End - RowStart.size()));
    }
    return Keys;
}

}

TEST(SettingsTableTest, KeysAndFieldsAreDistinctAndFoundInAnyCase)
{
    std::set<std::string> Lowercase;
    for (const TSettingKey& Setting : SettingKeys()) {
        std::string Key(Setting.Name);
        // The parameter is an unsigned char because std::tolower is undefined for negative values,
        // which a plain char can have.
        std::ranges::transform(Key, Key.begin(), [](unsigned char C) { return std::tolower(C); });
        // The insertion fails when two names differ only in case, which a lookup in any case could
        // not tell apart.
        EXPECT_TRUE(Lowercase.insert(Key).second) << Setting.Name;
        // Entries are compared by address, so SettingKeys() has to give the same table on each
        // call, not a copy.
        for (const TSettingKey& Other : SettingKeys())
            EXPECT_TRUE(&Other == &Setting || Other.Field != Setting.Field) << Setting.Name << " and " << Other.Name;
        // The name's first letter and the field's type must agree: 'i' for a whole number, and no
        // other letter for one.
        EXPECT_EQ(std::holds_alternative<int32_t TParams::*>(Setting.Field), Setting.Name[0] == 'i') << Setting.Name;
        // Looked up by its lowercase name, a setting must come back as the table's own entry.
        EXPECT_EQ(FindSettingKey(Key), &Setting);
        EXPECT_STRNE(Setting.ReadBy, "");
    }
    // A new setting changes this count, and also needs its row in the guide, a line in the shipped
    // file and a value in the test of every key.
    EXPECT_EQ(SettingKeys().size(), 19u);
    EXPECT_EQ(FindSettingKey("WindowWidth"), nullptr);
}

TEST(SettingsTableTest, TheSettingsGuideListsExactlyTheKeysOfTheTable)
{
    std::vector<std::string> Keys;
    for (const TSettingKey& Setting : SettingKeys())
        Keys.emplace_back(Setting.Name);
    // The lists are compared in order, so the guide's rows must follow the order of the table.
    EXPECT_EQ(GuideKeys(), Keys);
}

TEST(SettingsTableTest, TheShippedFileHasEveryKeyAndNoWarning)
{
    TSettingsWarnings Warnings;
    ParamsFromFile(DefaultParamsPath(), &Warnings);
    EXPECT_EQ(Warnings.Lines(), std::vector<std::string>{});
    std::ostringstream Text;
    // The loader gives no warning for a key that is absent, so the file's text is searched for
    // each name. The temporary stream lasts until the end of this statement, long enough to be
    // copied.
    Text << std::ifstream(DefaultParamsPath()).rdbuf();
    for (const TSettingKey& Setting : SettingKeys())
        EXPECT_THAT(Text.str(), ::testing::HasSubstr(std::string(Setting.Name) + "="));
}

// Each key has a value no other key has, so a key read into another's field shows.
TEST(SettingsLoaderTest, EveryKeyReadsIntoItsOwnField)
{
    // The values count from 1 to 19 in the order of the lines. The halves are exact in binary, so
    // the decimal fields can be compared without a tolerance.
    const TParams Loaded = TParams::FromText("[Settings]\n"
                                             "iFramesPerSecond=1\n"
                                             "iNumInputs=2\n"
                                             "iNumHidden=3\n"
                                             "iNeuronsPerHiddenLayer=4\n"
                                             "iNumOutputs=5\n"
                                             "dActivationResponse=6.5\n"
                                             "dBias=7.5\n"
                                             "dMaxTurnRate=8.5\n"
                                             "dMaxSpeed=9.5\n"
                                             "iSweeperScale=10\n"
                                             "iNumMines=11\n"
                                             "iNumSweepers=12\n"
                                             "iNumTicks=13\n"
                                             "dMineScale=14.5\n"
                                             "dCrossoverRate=15.5\n"
                                             "dMutationRate=16.5\n"
                                             "dMaxPerturbation=17.5\n"
                                             "iNumElite=18\n"
                                             "iNumCopiesElite=19\n");
    EXPECT_EQ(Loaded.iFramesPerSecond, 1);
    EXPECT_EQ(Loaded.iNumInputs, 2);
    EXPECT_EQ(Loaded.iNumHidden, 3);
    EXPECT_EQ(Loaded.iNeuronsPerHiddenLayer, 4);
    EXPECT_EQ(Loaded.iNumOutputs, 5);
    EXPECT_EQ(Loaded.dActivationResponse, 6.5);
    EXPECT_EQ(Loaded.dBias, 7.5);
    EXPECT_EQ(Loaded.dMaxTurnRate, 8.5);
    EXPECT_EQ(Loaded.dMaxSpeed, 9.5);
    EXPECT_EQ(Loaded.iSweeperScale, 10);
    EXPECT_EQ(Loaded.iNumMines, 11);
    EXPECT_EQ(Loaded.iNumSweepers, 12);
    EXPECT_EQ(Loaded.iNumTicks, 13);
    EXPECT_EQ(Loaded.dMineScale, 14.5);
    EXPECT_EQ(Loaded.dCrossoverRate, 15.5);
    EXPECT_EQ(Loaded.dMutationRate, 16.5);
    EXPECT_EQ(Loaded.dMaxPerturbation, 17.5);
    EXPECT_EQ(Loaded.iNumElite, 18);
    EXPECT_EQ(Loaded.iNumCopiesElite, 19);
}

// Lines are counted from 1, and the section's own line counts. A value that does not fit reads as
// 0 and is not cut to its valid start: 2.5 does not become 2. Of a repeated key the first value
// holds, in whatever case the second is written.
TEST(SettingsLoaderTest, EachProblemIsOneWarningAndTheRunGoesOn)
{
    // Outside [Settings] only the names of settings are reported, so mine=1 under [Setup] passes
    // in silence. A header without its closing bracket opens no section, which is why the key
    // after it brings a second warning. The last case has no warnings at all: it mixes both
    // comment signs, carriage returns, blank lines and a colon in place of the equals sign.
    const std::pair<const char*, std::vector<std::string>> Cases[] = {
        {"[Settings]\niNumMines=40\n", {}},
        {"[Settings]\niNumMine=40\n", {"line 2: \"iNumMine\" is not a setting; did you mean iNumMines?"}},
        {"[Settings]\nnummutationrate=1\n", {"line 2: \"nummutationrate\" is not a setting; did you mean dMutationRate?"}},
        {"[Settings]\ndMutationRate=0,2\n",
            {"line 2: dMutationRate = \"0,2\" is not a finite decimal number with . as its point; it reads as 0"}},
        {"[Settings]\niNumTicks=2.5\n",
            {"line 2: iNumTicks = \"2.5\" is not a whole number from -2147483648 to 2147483647 (decimal, or hexadecimal "
             "after 0x or $); it reads as 0"}},
        {"[Settings]\ndMaxTurnRate=0.3;rad\n",
            {"line 2: dMaxTurnRate = \"0.3;rad\" is not a finite decimal number with . as its point (a comment needs a "
             "blank before its ;); it reads as 0"}},
        {"[Settings]\ndMaxTurnRate=0.3 ;rad\n", {}},
        {"[Settings]\niNumMines=40 # forty\n",
            {"line 2: iNumMines = \"40 # forty\" is not a whole number from -2147483648 to 2147483647 (decimal, or "
             "hexadecimal after 0x or $) (after a value, a comment is a blank and a ;); it reads as 0"}},
        {"[Settings]\niNumTicks=\n", {"line 2: iNumTicks has no value; it reads as 0"}},
        {"[Settings]\niNumElite=4\nINUMELITE=9\n", {"line 3: iNumElite is repeated; the value on line 2 counts"}},
        {"iNumSweepers=30\n[Settings]\n", {"line 1: iNumSweepers stands outside [Settings] and is not read"}},
        {"[Setup]\niNumSweepers=30\nmine=1\n", {"line 2: iNumSweepers stands outside [Settings] and is not read"}},
        {"[Settings]\nhello\n", {"line 2: not a key = value, a [section] or a comment; the line is ignored"}},
        {"[Settings\niNumMines=1\n",
            {"line 1: a section name needs its closing ]; the line is ignored",
                "line 2: iNumMines stands outside [Settings] and is not read"}},
        {"\n; comment\n# comment\n[Settings] ; the only section\r\n\r\niNumMines : 3\r\n", {}},
    };
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(WarningsOf(Text), Expected) << Text;
}

TEST(SettingsLoaderTest, AFileOfGarbageGivesTenWarningsAndACount)
{
    std::string Text = "[Settings]\n";
    for (int i = 0; i < 25; ++i)
        Text += "garbage\n";
    const auto Lines = WarningsOf(Text);
    ASSERT_EQ(Lines.size(), 11u);
    EXPECT_EQ(Lines[9], "line 11: not a key = value, a [section] or a comment; the line is ignored");
    EXPECT_EQ(Lines[10], "and 15 more warnings");
    // Eleven blank lines give no warning and eleven letters give one each, so just one is left
    // over and the closing line must use the singular.
    EXPECT_EQ(
        WarningsOf("[Settings]\n" + std::string(11, '\n') + "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\n").back(), "and 1 more warning");
}

TEST(SettingsLoaderTest, IndentedKeysAreRead)
{
    TSettingsWarnings Warnings;
    const TParams Loaded = TParams::FromText("[Settings]\n"
                                             "iNumMines=40\n"
                                             "  iNumSweepers=30\n"
                                             "\n"
                                             "\tiNumTicks=20\n"
                                             "; a comment\n"
                                             " \t dMutationRate=0.25\n"
                                             "  [Other]\n"
                                             "  iNumElite=4\n",
        &Warnings);
    EXPECT_EQ(Loaded.iNumMines, 40) << "an indented key is no continuation of the value before it";
    EXPECT_EQ(Loaded.iNumSweepers, 30);
    EXPECT_EQ(Loaded.iNumTicks, 20);
    EXPECT_EQ(Loaded.dMutationRate, 0.25);
    // 0 is what the field holds when its key was not read; the value 4 would mean that [Other] had
    // been taken for [Settings].
    EXPECT_EQ(Loaded.iNumElite, 0) << "an indented section header starts a section";
    EXPECT_EQ(Warnings.Lines(), std::vector<std::string>{"line 9: iNumElite stands outside [Settings] and is not read"});
}

// An editor's byte-order mark and blanks inside the brackets belong to no name.
TEST(SettingsLoaderTest, TheSectionIsFoundBehindAByteOrderMarkAndWithBlanksInItsBrackets)
{
    // The last variant also writes the name in lower case, so sections, like keys, are matched in
    // any case.
    for (const char* Section : {"\xEF\xBB\xBF[Settings]", "[ Settings ]", "\xEF\xBB\xBF  [\tsettings  ]"}) {
        TSettingsWarnings Warnings;
        const TParams Loaded = TParams::FromText(std::string(Section) + "\niNumMines=40\n", &Warnings);
        EXPECT_EQ(Loaded.iNumMines, 40) << Section;
        // The streamed part is evaluated only when the check fails, and then there is a first line
        // to show.
        EXPECT_TRUE(Warnings.Empty()) << Section << ": " << Warnings.Lines().front();
    }
}

TEST(SettingsLoaderTest, AnOverLongLineIsIgnoredWhole)
{
    // A line may hold 198 characters, and 199 with a carriage return before its break.
    const std::string Tail = " iNumMines=7";
    // The text comes to 2 + 185 + 12 = 199 characters, one more than fits. Its tail looks like a
    // setting, so a reader that took the rest of the line for a new one could change iNumMines
    // from 40 to 7.
    const std::string LongComment = "; " + std::string(198 - 2 - Tail.size() + 1, 'x') + Tail;
    ASSERT_EQ(LongComment.size(), 199u);
    TSettingsWarnings Warnings;
    TParams Loaded = TParams::FromText("[Settings]\niNumMines=40\n" + LongComment + "\n", &Warnings);
    EXPECT_EQ(Loaded.iNumMines, 40) << "the tail of a long comment is no key";
    EXPECT_EQ(Warnings.Lines(), std::vector<std::string>{"line 3: longer than 198 characters; the whole line is ignored"});

    // The name and its equals sign take 13 characters and the value 2, so 183 blanks fill the line
    // to exactly 198.
    const std::string LongestKey = "iNumSweepers=" + std::string(198 - 15, ' ') + "30";
    ASSERT_EQ(LongestKey.size(), 198u);
    EXPECT_EQ(TParams::FromText("[Settings]\n" + LongestKey + "\r\n").iNumSweepers, 30) << "198 characters fit";
    // The blank in front makes it 199 with no carriage return to excuse the extra one, so the line
    // is ignored and the field stays 0.
    EXPECT_EQ(TParams::FromText("[Settings]\n " + LongestKey).iNumSweepers, 0) << "199 do not, even at the end";
}

TEST(SettingsLoaderTest, CommentsNulsAndSeparatorsEndWhereTheyDid)
{
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside the string; a plain literal would end there. A NUL ends
    // its line: 3 is read and the garbage after it dropped, while a line that starts with one gets
    // a warning, unlike a blank line. A blank and a ; start a comment even before the equals sign,
    // which leaves "iNumMines ;=3" without a value to assign, and a tab serves as that blank too.
    const std::pair<std::string, std::vector<std::string>> Cases[] = {
        {"[Settings]\niNumMines=3\0garbage\n"s, {}},
        {"[Settings]\n\0iNumMines=3\n"s, {"line 2: not a key = value, a [section] or a comment; the line is ignored"}},
        {"[Settings ;x]\niNumMines=3\n", {"line 2: iNumMines stands outside [Settings] and is not read"}},
        {"  \xEF\xBB\xBF [Settings]\niNumMines=3\n", {}},
        {"[Settings]\niNumMines ;=3\n", {"line 2: not a key = value, a [section] or a comment; the line is ignored"}},
        {"[Settings]\n=3\n", {"line 2: \"\" is not a setting; did you mean dBias?"}},
        {"[Settings]\niNumMines=\t;3\n", {"line 2: iNumMines has no value; it reads as 0"}},
    };
    for (const auto& [Text, Expected] : Cases) {
        EXPECT_EQ(WarningsOf(Text), Expected) << Text;
        // A case that expects no warning must also set iNumMines to 3, which shows that its
        // section and key were really read and not passed over in silence.
        if (Expected.empty()) {
            EXPECT_EQ(TParams::FromText(Text).iNumMines, 3) << Text;
        }
    }
}
