// Seeded runs checked number for number: a change that alters any value of a
// run, however slightly, fails here. Re-record only when an issue changes the
// numbers on purpose; a failure prints the new values ready to paste.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <tuple>

#include "core/kernels/kernel_choice.h"
#include "core/minefield/mine_field.h"
#include "core/simulation/controller.h"
#include "core/simulation/state_hash.h"
#include "io/runs/run.h"
#include "support.h"

namespace {

struct TGoldenRun {
    const char* Name;
    void (*Edit)(TParams&);       // changes to the shipped settings
    std::vector<uint64_t> Hashes; // before the first generation end, then after each
};

const std::vector<TGoldenRun> Runs = {
    {"shipped", [](TParams&) {},
        {0xb86ae65da5d7151, 0xe6b92cfa4de4e372, 0x377c07d53332b6b2, 0x85e9084e79f96992, 0x56ddb91eb00c58ac, 0x29e351f2975e7a80,
            0x23cd4957fafa3b4e, 0x68498c62f2bb754d, 0x5bcb1e3631842399, 0xc40a6b67959aa046, 0x12ea4e5e766b790e,
            0x36f6a08fac048d1a, 0xecec1e2993029e78}},
    {"no hidden layer", [](TParams& Settings) { Settings.iNumHidden = 0; },
        {0xca7f024c63621ce, 0x7f13906a75bd3bac, 0x6102d51c5312d5fc, 0x91fcae8c32b677f9, 0x786f00fe397c0859, 0xfff27728defd4e03,
            0xff22ea63661f30a3, 0x3a808fa47cea13d1, 0xac1aea6a518c2c51, 0x6c25257078e1f253, 0x3d9872ffce548f2b,
            0xcec93b481be0c737, 0xda6d600bff373c55}},
    {"odd population with elite 3 x 2",
        [](TParams& Settings) {
            Settings.iNumSweepers = 7;
            Settings.iNumElite = 3;
            Settings.iNumCopiesElite = 2;
        },
        {0x2bd4fb37390d2c1a, 0x4f6d5122d10ce800, 0x51b1ed0444001c49, 0xf2bbb14e281fdf42, 0x9e62db3fa7e9d0b2, 0xc5bcfcdbcbfd6230,
            0xfe494c8959cdbbae, 0x476f5fbdeabd1, 0x6eab0a1771c79aeb, 0x45b9f4d09d1df942, 0x1af0e20bebba4787, 0x86738b9c0f61fe9f,
            0x6c03d624482c8c3c}},
    // The large worlds run short generations, to keep the suite fast.
    {"4000 mines",
        [](TParams& Settings) {
            Settings.iNumMines = 4000;
            Settings.iNumTicks = 100;
        },
        {0x954da0c5483187df, 0x5b2c53220940f47e, 0x1628651f17f6271, 0xf7d170b70e6ad1fd, 0xe1c76f1ddc1dfd14, 0xde9d7fdfc310710a,
            0x89fd1e75b96056dd, 0xf8b08cc83714cd88, 0xf87e51703cb99abb, 0x80a4a11357eb008f, 0x8cc58fde1d81e3bb,
            0x28b1fc4e098bb7e6, 0xe538cf9ec9528926}},
    {"3000 sweepers",
        [](TParams& Settings) {
            Settings.iNumSweepers = 3000;
            Settings.iNumTicks = 100;
        },
        {0x28bc4cd0ba548af4, 0xb8efdcbcf6c874b3, 0x9cf36a3d1b5262ce, 0x73d9d026c77a2296, 0xf462c74075e77489, 0xa5f832d62b413c7c,
            0x7cc4cbf1aa023a7c, 0xec2546eea719c93a, 0x2e3c1b5b440bfa3, 0x53067733bb66a466, 0xfd995d5d3a794d7b, 0x8020feec7d8b8da7,
            0x67fd838de31b63e}},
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

// A way of stepping the frames: every one gives the same numbers.
struct TFramePath {
    std::string_view Kernel; // a kernel's name, or "scalar"
    TMineSearch Search;
};

std::vector<TFramePath> FramePaths()
{
    std::vector<TFramePath> Paths;
    for (const TMineSearch Search : {TMineSearch::Scan, TMineSearch::Grid}) {
        Paths.push_back({OneByOneName, Search});
        for (const TFrameKernel* Kernel : FrameKernels())
            Paths.push_back({Kernel->Name, Search});
    }
    return Paths;
}

void PrintTo(const TGoldenRun& Run, std::ostream* Stream)
{
    *Stream << Run.Name;
}

void PrintTo(const TFramePath& Path, std::ostream* Stream)
{
    *Stream << Path.Kernel << (Path.Search == TMineSearch::Grid ? " with the grid" : " with the scan");
}

class GoldenTest : public TSeededTest, public ::testing::WithParamInterface<std::tuple<TGoldenRun, TFramePath>> {};

}

TEST_P(GoldenTest, StateHashAfterEachOfTwelveGenerations)
{
    const auto& [Run, Path] = GetParam();
    for (const TFrameKernel* Kernel : FrameKernels())
        if (Path.Kernel == Kernel->Name && !KernelRunsHere(*Kernel))
            GTEST_SKIP() << "this CPU cannot run the " << Path.Kernel << " kernel";
    Run.Edit(Settings);
    TController Controller(Settings, Random);
    Controller.Kernel = KernelNamed(Path.Kernel);
    Controller.Mines.Search = Path.Search;
    std::vector<uint64_t> Hashes{StateHash(Controller, Random)};
    for (int Generation = 1; Generation <= 12; ++Generation) {
        do
            Controller.Update();
        while (Controller.Ticks != 0);
        Hashes.push_back(StateHash(Controller, Random));
    }
    EXPECT_EQ(Hashes, Run.Hashes) << "new values: " << Pasteable(Hashes);
}

std::string RunName(const ::testing::TestParamInfo<GoldenTest::ParamType>& Info)
{
    const TGoldenRun& Run = std::get<0>(Info.param);
    const TFramePath& Path = std::get<1>(Info.param);
    std::string Name
        = std::string(Run.Name) + " " + std::string(Path.Kernel) + (Path.Search == TMineSearch::Grid ? " grid" : " scan");
    std::replace_if(
        Name.begin(), Name.end(), [](char C) { return !std::isalnum(static_cast<unsigned char>(C)); }, '_');
    return Name;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GoldenTest, ::testing::Combine(::testing::ValuesIn(Runs), ::testing::ValuesIn(FramePaths())), RunName);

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
