// Seeded runs checked number for number: a change that alters any value of a
// run, however slightly, fails here. Re-record only when an issue changes the
// numbers on purpose; a failure prints the new values ready to paste.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless/run.h"
#include "simulation/controller.h"
#include "simulation/state_hash.h"
#include "support.h"

namespace {

struct TGoldenRun {
    const char* Name;
    void (*Edit)(TParams&);       // changes to the shipped settings
    std::vector<uint64_t> Hashes; // before the first generation end, then after each
};

const std::vector<TGoldenRun> Runs = {
    {"shipped", [](TParams&) {},
        {0xb86ae65da5d7151, 0xe3226f25585f8d0a, 0x9cba8f34fcd82df7, 0x4c635ce575a449e5, 0xacdc12a47e9be8c1, 0x38150d5a8e683d6c,
            0xb736d78aa5d57446, 0x3d6452e32c2a9e8f, 0x28c0e67676ace57a, 0x51ddf2492925ad47, 0xac961ce01ad83a28,
            0xfc445b131e44987f, 0xe4be9b95dea577b8}},
    {"no hidden layer", [](TParams& Settings) { Settings.iNumHidden = 0; },
        {0xca7f024c63621ce, 0xc06699da30240ff9, 0xe54594c152dc4752, 0x885ca0126072173a, 0x95ba40f3e189ea1e, 0x4fdce6101878c51,
            0xce82d59baa578ce0, 0x3850f063803c2931, 0xd464cb63c51de34b, 0x681c13563a178087, 0x37d901adb45299a3,
            0x2217af1b0d255535, 0xf716f6311e85b2e5}},
    {"odd population with elite 3 x 2",
        [](TParams& Settings) {
            Settings.iNumSweepers = 7;
            Settings.iNumElite = 3;
            Settings.iNumCopiesElite = 2;
        },
        {0x2bd4fb37390d2c1a, 0x113e89174fc18980, 0xf4f9f0e6117bf6bf, 0xc1a01269a5225140, 0x6705afd7c414e431, 0x8652b153134a6c2c,
            0xda8ee7e1617f0bc8, 0xd361a6eb02c46f85, 0x4e37012785d2fd0a, 0xfc962cb4da9bd569, 0xe8ca1f2e2a16b08a,
            0xbcf4e22f56842dec, 0x23e6d0dafb0cf1ef}},
};

std::string Pasteable(const std::vector<uint64_t>& Hashes)
{
    std::ostringstream Text;
    Text << std::hex << '{';
    for (uint64_t Hash : Hashes)
        Text << "0x" << Hash << ", ";
    Text << '}';
    return Text.str();
}

void PrintTo(const TGoldenRun& Run, std::ostream* Stream)
{
    *Stream << Run.Name;
}

class GoldenTest : public TSeededTest, public ::testing::WithParamInterface<TGoldenRun> {};

}

TEST_P(GoldenTest, StateHashAfterEachOfTwelveGenerations)
{
    GetParam().Edit(Settings);
    TController Controller(Settings, Random);
    std::vector<uint64_t> Hashes{StateHash(Controller, Random)};
    for (int Generation = 1; Generation <= 12; ++Generation) {
        do
            Controller.Update();
        while (Controller.Ticks != 0);
        Hashes.push_back(StateHash(Controller, Random));
    }
    EXPECT_EQ(Hashes, GetParam().Hashes) << "new values: " << Pasteable(Hashes);
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenTest, ::testing::ValuesIn(Runs), [](const auto& Info) {
    std::string Name = Info.param.Name;
    std::replace_if(
        Name.begin(), Name.end(), [](char C) { return !std::isalnum(static_cast<unsigned char>(C)); }, '_');
    return Name;
});

// The rows a user gets from --agents and the statistics, compared with files kept in the tree.
TEST_F(TSeededTest, AgentsAndStatisticsTextOfAShortRun)
{
    Settings.iNumTicks = 300;
    TController Controller(Settings, Random);
    TRowText Statistics;
    TRowText Agents;
    RunGenerations(Controller, 3, {Statistics, &Agents});

    const std::filesystem::path Folder = MINEBOTS_GOLDEN_DIR;
    // MINEBOTS_RECORD_GOLDENS=1 writes the files anew instead.
    const bool Record = std::getenv("MINEBOTS_RECORD_GOLDENS") != nullptr;
    const auto Expect = [&](const std::string& Name, const std::string& Text) {
        if (Record)
            std::ofstream(Folder / Name, std::ios::binary) << Text;
        std::ifstream File(Folder / Name, std::ios::binary);
        std::ostringstream Expected;
        Expected << File.rdbuf();
        EXPECT_EQ(Text, Expected.str()) << Name << " differs; new text:\n" << Text;
    };
    Expect("short_run_statistics.csv", Statistics.Text);
    Expect("short_run_agents.csv", Agents.Text);
}
