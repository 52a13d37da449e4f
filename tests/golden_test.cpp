// Seeded runs checked number for number: a change that alters any value of a
// run, however slightly, fails here. Re-record only when a change alters the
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

// Replays seeded runs for twelve generations and compares the state hash at thirteen points with
// recorded values. Each run is crossed with each way of stepping the frames, a kernel or none
// together with a mine search, and all of them must meet the same hashes, so a path that rounds
// one value differently fails. RunName turns such a pair into a test name, and Pasteable prints
// new hashes as an initializer. A separate test compares the text of the statistics and agent rows
// of a short run with stored files.
struct TGoldenRun {
    const char* Name;
    void (*Edit)(TParams&);       // changes to the shipped settings
    std::vector<uint64_t> Hashes; // before the first generation end, then after each
};

const std::vector<TGoldenRun> Runs = {
    {"shipped", [](TParams&) {},
        {0xb86ae65da5d7151, 0x905b29bcf0eae01f, 0xaaf3a798fb82124f, 0x90f00a8343f90a31, 0xc5799e22ac39edcd, 0x156c88b891d95c82,
            0xae2e2d51e3c48c00, 0x2a6a52bf640df605, 0x7393bbcffbd1a237, 0x2396bb5faa695c68, 0xcd08ab5d00d5992d,
            0xf50d71f0e71c9ca7, 0x3b343efc46ef562d}},
    {"no hidden layer", [](TParams& Settings) { Settings.iNumHidden = 0; },
        {0xca7f024c63621ce, 0x64353d85cd990870, 0xd4ecab115b205578, 0x3cc81003212ddae3, 0x9a358a66ac7e7669, 0x8387ebeee52693c0,
            0xb30d3214aa4aac9c, 0x2d2611673fb61cfe, 0xd47cf64e158a938d, 0x7be13dc01bc46cb5, 0xa96800fc0f80502f,
            0xcc2c710b3956b1fd, 0x5d855fcbab8f8d52}},
    {"odd population with elite 3 x 2",
        [](TParams& Settings) {
            // Three elite genomes in two copies each take 6 of the 7 places, which leaves a single
            // one to fill.
            Settings.iNumSweepers = 7;
            Settings.iNumElite = 3;
            Settings.iNumCopiesElite = 2;
        },
        {0x2bd4fb37390d2c1a, 0x199b7943d050dfd0, 0x6b0915455db28390, 0xc8e3928cdc160355, 0x1b0ab209af07d97d, 0x62b2c5b86339ff43,
            0xb60b60bff612430f, 0xfd383cad7aa47f67, 0x8d94e083fa05d78, 0xf1131728b9b6647e, 0xe84055d4a2c6d217, 0xf03e8a6114c5a940,
            0x9156e945906125ac}},
    // The large worlds run short generations, to keep the suite fast.
    {"4000 mines",
        [](TParams& Settings) {
            Settings.iNumMines = 4000;
            Settings.iNumTicks = 100;
        },
        {0x954da0c5483187df, 0x9bb4f5dc011b32d2, 0x55738a26c1c1ee88, 0xa92ec5530fe828fa, 0x47ec0e832be198cd, 0x7964be2f3c92c8f,
            0xeff4efff205395c1, 0x94bd0f1d8a666ada, 0x26fa4d14c54a99ef, 0x37ae3536250734d1, 0xfcbe6391804dedfd,
            0xc485accfc919e7b4, 0x14649b7e8e4cfd10}},
    {"3000 sweepers",
        [](TParams& Settings) {
            Settings.iNumSweepers = 3000;
            Settings.iNumTicks = 100;
        },
        {0x28bc4cd0ba548af4, 0x47decc8ad9cf739a, 0x62f31a20ccb3762a, 0xccf4a6d3dcaf1aa6, 0xcdc639c6cc7803ad, 0xa967a6479c5debe6,
            0xcd16d5de882f6248, 0x60cafb9f7cf80df3, 0xddd7bf9e09c5e96a, 0xac50d906be281c0a, 0xdf84f8dc2ac3ba6a,
            0x69a112e887fdec91, 0x402565a59fea6d0f}},
};

// Hex output drops leading zeros, so a hash may show 15 digits, as the first one of the shipped
// run does; it reads back as the same value. The comma after the last hash is allowed in a braced
// list.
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

// Pairs both searches with the one-by-one frame and with each kernel. Five kernels would give 2 x
// (1 + 5) = 12 paths, and so 60 tests for five runs.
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
    // Must come before KernelNamed below, which raises an error for a kernel this CPU cannot run.
    // The name "scalar" belongs to no kernel in the list, so that path is not skipped.
    for (const TFrameKernel* Kernel : FrameKernels())
        if (Path.Kernel == Kernel->Name && !KernelRunsHere(*Kernel))
            GTEST_SKIP() << "this CPU cannot run the " << Path.Kernel << " kernel";
    // Edits the fixture's settings before the controller is built from them; GoogleTest makes a
    // new fixture for each test, so the change stays in this one.
    Run.Edit(Settings);
    TController Controller(Settings, Random, {.Kernel = KernelNamed(Path.Kernel), .MineSearch = Path.Search});
    std::vector<uint64_t> Hashes{StateHash(Controller, Random)};
    for (int Generation = 1; Generation <= 12; ++Generation) {
        // The tick count is back at 0 when a generation ends, so the next pass starts from 0 as
        // well. The loop therefore updates first and tests afterwards; testing first would stop it
        // before its first frame.
        do
            Controller.Update();
        while (Controller.GetTicks() != 0);
        Hashes.push_back(StateHash(Controller, Random));
    }
    // Compares the whole list at once, so a failure prints all thirteen new values, not just the
    // first that differs.
    EXPECT_EQ(Hashes, Run.Hashes) << "new values: " << Pasteable(Hashes);
}

std::string RunName(const ::testing::TestParamInfo<GoldenTest::ParamType>& Info)
{
    const TGoldenRun& Run = std::get<0>(Info.param);
    const TFramePath& Path = std::get<1>(Info.param);
    std::string Name
        = std::string(Run.Name) + " " + std::string(Path.Kernel) + (Path.Search == TMineSearch::Grid ? " grid" : " scan");
    // GoogleTest takes only letters, digits and underscores in a parameter's name: "no hidden
    // layer sse2 grid" becomes "no_hidden_layer_sse2_grid". The cast is needed because
    // std::isalnum is undefined for negative char values.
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
    RunWithReport(Controller, 3, {Statistics, &Agents});

    const std::filesystem::path Folder = MINEBOTS_GOLDEN_DIR;
    // MINEBOTS_RECORD_GOLDENS=1 writes the files anew instead.
    const bool Record = std::getenv("MINEBOTS_RECORD_GOLDENS") != nullptr;
    // When recording, the file is written and closed before it is read back, so the comparison
    // then runs against the new text. Otherwise a missing file reads as empty and shows up as a
    // difference. Recording depends on the variable being set at all, so a value of 0 turns it on
    // too. Binary mode keeps the line ends as they are.
    const auto Expect = [&](const std::string& Name, const std::string& Text) {
        if (Record)
            std::ofstream(Folder / Name, std::ios::binary) << Text;
        std::ifstream File(Folder / Name, std::ios::binary);
        std::ostringstream Expected;
        Expected << File.rdbuf();
        EXPECT_EQ(Text, Expected.str()) << Name << " differs; new text:\n" << Text;
    };
    // A difference here does not stop the test, so one run reports on both files.
    Expect("short_run_statistics.csv", Statistics.Text);
    Expect("short_run_agents.csv", Agents.Text);
}
