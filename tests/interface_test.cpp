// The public interface against the simulation beneath it.
#include <minebots/minebots.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "core/foundation/number_text.h"
#include "core/kernels/kernel_choice.h"
#include "core/math/deterministic_math.h"
#include "core/raster/world_picture.h"
#include "core/simulation/controller.h"
#include "core/simulation/state_hash.h"
#include "core/simulation/champion_start.h"
#include "io/checkpoint/network_file.h"
#include "io/files/png_file.h"
#include "io/files/input_file.h"
#include "io/files/row_file.h"
#include "io/files/settings_file.h"
#include "io/runs/run.h"

#include "interface_support.h"
#include "process.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Runs the public classes next to the core or next to a second public world, from the same
// settings and seed, and asks for equal hashes, texts or bytes. Most worlds come from the small
// settings here: 6 sweepers and 100 ticks, which makes a generation 101 steps, the last of which
// breeds. The core's world is stepped by hand through its controller, so each test must bring both
// to the same frame before it compares. Refusals are checked by the type of the error and often by
// its key or text.
minebots::Settings Small()
{
    return minebots::Settings().With("iNumTicks", "100").With("iNumSweepers", "6");
}

}

TEST(InterfaceSettingsTest, TheDefaultsAreTheShippedFile)
{
    const minebots::Settings Shipped = minebots::Settings::Load(DefaultParamsPath()).Values;
    EXPECT_EQ(minebots::Settings().Text(), Shipped.Text());
    EXPECT_EQ(minebots::Settings().Get("iNumSweepers"), 30);
    // Writing and reading are inverses: the text of settings read from a text is that same text.
    EXPECT_EQ(minebots::Settings::FromText(Shipped.Text()).Values.Text(), Shipped.Text()) << "the text reads back";
}

TEST(InterfaceSettingsTest, TakeNumbersAsAFileWouldHoldThemAndGiveWholeNumbersAsIntegers)
{
    // The sum is not 0.3 but the double next to it, written 0.30000000000000004, so a text rounded
    // to fewer digits would fail the checks below.
    const minebots::Settings Changed = minebots::Settings().With("iNumSweepers", 60).With("dMutationRate", 0.1 + 0.2);
    EXPECT_EQ(Changed.GetInteger("iNumSweepers"), 60);
    EXPECT_EQ(minebots::Settings().With("iNumMines", 100000).GetInteger("iNumMines"), 100000) << "not written as 1e+05";
    EXPECT_EQ(Changed.Get("dMutationRate"), 0.1 + 0.2) << "the shortest exact text reads back to the same double";
    EXPECT_EQ(Changed.Text(), minebots::Settings().With("iNumSweepers", "60").With("dMutationRate", "0.30000000000000004").Text());
    // NaN is refused as soon as it is set, without waiting for Validate or a world.
    EXPECT_THROW((void)minebots::Settings().With("dMutationRate", std::nan("")), minebots::SettingsError);
    EXPECT_TRUE(minebots::Settings::IsInteger("iNumSweepers"));
    EXPECT_FALSE(minebots::Settings::IsInteger("dMutationRate"));
    // A misspelled key throws. An answer of false would pass it off as a setting that holds a
    // fraction.
    EXPECT_THROW((void)minebots::Settings::IsInteger("iNumSweeper"), minebots::SettingsError);
    // The error is caught by hand because its key is to be read. GetInteger goes by the kind of
    // the setting and throws where Get would give the value.
    try {
        (void)minebots::Settings().GetInteger("dMutationRate");
        ADD_FAILURE() << "a fraction was read as a whole number";
    } catch (const minebots::SettingsError& Failure) {
        EXPECT_EQ(Failure.Key(), "dMutationRate");
    }
}

TEST(InterfaceSettingsTest, WarningsAreValuesAndStrictRaisesThem)
{
    const minebots::LoadedSettings Loaded = minebots::Settings::FromText("[Settings]\niNumMines=7\niNumMine=3\n");
    EXPECT_EQ(Loaded.Values.Get("iNumMines"), 7);
    ASSERT_EQ(Loaded.Warnings.size(), 1u);
    EXPECT_EQ(Loaded.Warnings[0].Line, 3);
    EXPECT_THAT(Loaded.Warnings[0].Text, HasSubstr("did you mean iNumMines?"));
    try {
        (void)minebots::Settings::FromText("[Settings]\niNumMine=3\nhello\n", true);
        ADD_FAILURE() << "warnings were taken under strict";
    } catch (const minebots::SettingsError& Failure) {
        // The programs' --strict text, of no one setting.
        EXPECT_EQ(std::string(Failure.what()), "line 2: \"iNumMine\" is not a setting; did you mean iNumMines? (2 warnings, and --strict makes "
                                               "warnings an error)");
        // The text quotes the first warning and counts both, the other being the line hello. As
        // the error speaks for all warnings together, it has no key.
        EXPECT_EQ(Failure.Key(), "");
    }
}

// In the text below iNumMines comes twice and counts once, and iNumTicks counts although it has no
// value, which makes 2. The misspelled iNumMine and the key under another section add nothing.
TEST(InterfaceSettingsTest, CountsTheSettingsThatTheTextNames)
{
    // A key without a value or repeated counts once; one outside [Settings], or no setting, not at all.
    EXPECT_EQ(minebots::Settings::FromText("[Settings]\niNumMines=7\niNumTicks=\niNumMines=8\niNumMine=3\n[Other]\ndBias=1\n").Given, 2u);
    EXPECT_EQ(minebots::Settings::FromText("").Given, 0u);
}

TEST(InterfaceSettingsTest, ErrorsNameTheSettingOrTheFile)
{
    struct TCase {
        const char* Key;
        const char* Value;
    };
    // An unknown key and a value that is no number both fail in With itself, and in both cases the
    // error holds the key as it was passed.
    for (const TCase& Case : {TCase{"iNumMine", "3"}, TCase{"dMutationRate", "fast"}}) {
        try {
            (void)minebots::Settings().With(Case.Key, Case.Value);
            ADD_FAILURE() << Case.Key << " was accepted";
        } catch (const minebots::SettingsError& Failure) {
            EXPECT_EQ(Failure.Key(), Case.Key);
        }
    }
    try {
        // Zero is a readable whole number, so With takes it. Only Validate, which knows the
        // allowed ranges, refuses it.
        minebots::Settings().With("iNumSweepers", "0").Validate();
        ADD_FAILURE() << "no sweepers were accepted";
    } catch (const minebots::SettingsError& Failure) {
        EXPECT_EQ(Failure.Key(), "iNumSweepers");
        EXPECT_EQ(Failure.Value(), "0");
        EXPECT_THAT(Failure.what(), HasSubstr("at least one sweeper"));
    }
    try {
        // The hexadecimal text is read as 2147483647. The constructor must turn it down with an
        // error that names the setting, not fail in the middle of an allocation.
        minebots::World(minebots::Settings().With("iNeuronsPerHiddenLayer", "0x7fffffff"), 1);
        ADD_FAILURE() << "a world too large for memory was made";
    } catch (const minebots::SettingsError& Failure) {
        EXPECT_EQ(Failure.Key(), "iNeuronsPerHiddenLayer");
    }
    try {
        (void)minebots::Settings::Load("no-such-folder/Params.ini");
        ADD_FAILURE() << "a missing file was read";
    } catch (const minebots::FileError& Failure) {
        EXPECT_EQ(Failure.Path(), "no-such-folder/Params.ini");
        EXPECT_FALSE(Failure.Reason().empty());
    }
}

TEST(InterfaceSettingsTest, AChangeIsReadAsTheCommandLineGivesIt)
{
    // Parse finds the key whatever its case and returns it in its proper spelling, so it can be
    // handed to With as it is.
    const minebots::SettingChange Change = minebots::SettingChange::Parse("inumsweepers=12");
    EXPECT_EQ(Change.Key, "iNumSweepers");
    EXPECT_EQ(Change.Value, "12");
    EXPECT_EQ(minebots::Settings().With(Change.Key, Change.Value).GetInteger("iNumSweepers"), 12);
    // Parse already checks the key and the value. An unknown key is reported as it was typed, with
    // the nearest setting as a hint.
    for (const auto& [Text, Key, Message] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"iNumMine=3", "iNumMine", "unknown setting \"iNumMine\" (did you mean iNumMines?)"},
             {"dMutationRate=fast", "dMutationRate", "dMutationRate=fast: \"fast\" is not a real number by the settings file's rules"}}) {
        try {
            (void)minebots::SettingChange::Parse(Text);
            ADD_FAILURE() << Text << " was accepted";
        } catch (const minebots::SettingsError& Failure) {
            EXPECT_EQ(Failure.Key(), Key);
            EXPECT_EQ(Failure.what(), Message);
        }
    }
    // The handler for SettingsError stands first, so that an error naming a setting is told apart
    // from the plain one. Without an equals sign there is no key to name.
    try {
        (void)minebots::SettingChange::Parse("iNumSweepers");
        ADD_FAILURE() << "a change without a value was accepted";
    } catch (const minebots::SettingsError& Failure) {
        ADD_FAILURE() << "text without = names the setting " << Failure.Key();
    } catch (const minebots::Error& Failure) {
        EXPECT_STREQ(Failure.what(), "\"iNumSweepers\" is not KEY=VALUE");
    }
}

TEST(InterfaceWorldTest, IsTheSimulationBeneathIt)
{
    minebots::World World(Small(), 7);
    // The core's settings are read from the public settings' text, so the two worlds can differ
    // only in how they are stepped.
    minebots::detail::World Inner(TParams::FromText(Small().Text()), 7);
    for (int Generation = 0; Generation < 2; ++Generation) {
        World.RunGeneration();
        // The loop stops at the last frame of the generation, before breeding. The single Update
        // after it breeds, which is where RunGeneration stops too.
        while (!Inner.Controller.AtGenerationEnd())
            Inner.Controller.Update();
        Inner.Controller.Update();
        EXPECT_EQ(World.StateHash(), StateHash(Inner)) << Generation;
    }
    EXPECT_EQ(World.Generation(), 2);
    EXPECT_EQ(World.BestHistory().size(), 2u);
    World.Step(3);
    // Frames count from the start of the current generation, so the two generations before do not
    // show here.
    EXPECT_EQ(World.Frame(), 3);
}

TEST(InterfaceWorldTest, RendersTheCoresPictureInEitherFormat)
{
    minebots::World World(Small(), 7);
    World.RunGeneration();
    minebots::detail::World Inner(TParams::FromText(Small().Text()), 7);
    // The tick count is 0 before the first update, so the test must come after it. The loop ends
    // when breeding has set the count back to 0.
    do
        Inner.Controller.Update();
    while (Inner.Controller.GetTicks() != 0);
    for (const minebots::PictureOptions& Options :
        {minebots::PictureOptions{}, {minebots::View::Graph, true, false}, {minebots::View::Field, true, true}}) {
        const minebots::Picture Indexed = World.Render(minebots::PixelFormat::Indexed, Options);
        const TRaster Expected = DrawPicture(Inner.Controller, Options);
        // The options go to the core's drawing unchanged, and every palette index must agree, not
        // a sample.
        EXPECT_EQ(Indexed.Pixels, std::vector<uint8_t>(Expected.Pixels().begin(), Expected.Pixels().end()));
        const minebots::Picture Rgb = World.Render(minebots::PixelFormat::Rgb, Options);
        ASSERT_EQ((std::vector<int>{Rgb.Width, Rgb.Height, Indexed.Width, Indexed.Height}), (std::vector<int>{400, 400, 400, 400}));
        ASSERT_EQ(Rgb.Pixels.size(), 3 * Indexed.Pixels.size());
        // Every 997th pixel is compared, 161 of the 160000. As 400 is no multiple of the step, the
        // samples fall in changing columns.
        for (size_t i = 0; i < Indexed.Pixels.size(); i += 997) {
            const minebots::Color Color = minebots::World::Palette()[Indexed.Pixels[i]];
            // Each pixel takes three bytes in the order red, green, blue: pixel 997 has bytes 2991
            // to 2993.
            EXPECT_EQ((std::vector<uint8_t>{Rgb.Pixels[3 * i], Rgb.Pixels[3 * i + 1], Rgb.Pixels[3 * i + 2]}),
                (std::vector<uint8_t>{Color.Red, Color.Green, Color.Blue}));
        }
    }
}

TEST(InterfaceWorldTest, ALiveRecordingOfAWholeGenerationIsItsRecording)
{
    minebots::World Live(Small(), 3);
    // The recording takes the world's opening frame when it is made, so it must come before the
    // first step. The 100 frames added after it give 101.
    minebots::LiveRecording Recording(Live);
    for (int Frame = 0; Frame < 100; ++Frame) {
        Live.Step();
        Recording.Frame(Live);
    }
    EXPECT_EQ(Recording.FrameCount(), 101);
    minebots::World Whole(Small(), 3);
    // RecordGif steps its own world through the generation, and the finished files must be equal
    // byte for byte.
    EXPECT_EQ(Recording.Finish(), Whole.RecordGif({.Generations = {0}}));
    EXPECT_EQ(Whole.Generation(), 1) << "it ran through the generation recorded";
    // A generation that has run cannot be recorded afterwards, since the world only goes forward.
    EXPECT_THROW(Whole.RecordGif({.Generations = {0}}), minebots::Error);
}

TEST(InterfaceWorldTest, RunWritesTheRowsOfTheHeadlessRunAndStopsBetweenFrames)
{
    minebots::detail::World Inner(TParams::FromText(Small().Text()), 4);
    TRowText Statistics;
    TRowText Agents;
    // The core's own run supplies the expected rows, with the second text taking those of the
    // single sweepers.
    RunWithReport(Inner.Controller, 3, {Statistics, &Agents});
    minebots::World World(Small(), 4);
    std::string Rows;
    std::string AgentRows;
    std::vector<std::pair<int32_t, double>> Progress;
    std::vector<int32_t> Bred;
    int64_t Frames = 0;
    // The callbacks append, as the rows may come in several pieces. The return value is the number
    // of generations finished in this call.
    EXPECT_EQ(World.Run(3, {.Statistics = [&](std::string_view Text) { Rows += Text; },
                  .Agents = [&](std::string_view Text) { AgentRows += Text; },
                  .Progress = [&](int32_t Generation, double Best) { Progress.emplace_back(Generation, Best); },
                  .AfterBreeding = [&](int32_t Generation) { Bred.push_back(Generation); },
                  .AfterFrame = [&] { ++Frames; }}),
        3);
    EXPECT_EQ(Rows, Statistics.Text);
    EXPECT_EQ(AgentRows, Agents.Text);
    EXPECT_EQ(World.StateHash(), StateHash(Inner));
    // AfterBreeding is given the number of generations finished so far, so it starts at 1.
    EXPECT_EQ(Bred, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(Progress.size(), 3u);
    // Progress gives the best fitness of the run up to then, which for the last call is the
    // highest of the whole history.
    EXPECT_EQ(Progress[2], std::pair(3, *std::ranges::max_element(World.BestHistory())));
    EXPECT_EQ(Frames, 3 * 101) << "every frame, the generation's end with its breeding too";

    // Stopped inside the fifth generation: the rows end with the fourth, and the world stands where it stopped.
    Rows.clear();
    // The first 101 frames finish the fourth generation and 7 more lie in the fifth. The stop is
    // an exact match on 108, so it works only because it is asked at each frame count.
    Frames = 0;
    EXPECT_EQ(World.Run(5, {.Statistics = [&](std::string_view Text) { Rows += Text; },
                  .StopRequested = [&] { return Frames == 101 + 7; },
                  .AfterFrame = [&] { ++Frames; }}),
        1);
    // Each call of Run writes the header again, but the rows go on with the world's own numbers:
    // this one is generation 4, at index 3 of the histories.
    EXPECT_EQ(Rows, "generation,best_fitness,average_fitness\n4," + std::string(TNumberText(World.BestHistory()[3]).Text()) + ","
            + std::string(TNumberText(World.AverageHistory()[3]).Text()) + "\n");
    EXPECT_EQ(World.Generation(), 4);
    EXPECT_EQ(World.Frame(), 7);
}

TEST(InterfaceWorldTest, TheRowWritersWriteWhatRunWrites)
{
    minebots::World Ran(Small(), 4);
    std::string Statistics;
    std::string Agents;
    Ran.Run(3, {.Statistics = [&](std::string_view Text) { Statistics += Text; },
                   .Agents = [&](std::string_view Text) { Agents += Text; }});
    // Frame by frame, as the page steps its world.
    minebots::World Stepped(Small(), 4);
    std::string SteppedAgents(minebots::AgentsHeader);
    for (int Generation = 0; Generation < 3; ++Generation) {
        // The rows of the sweepers must be taken at the end of the generation, before the next
        // step breeds and starts the following one.
        while (!Stepped.AtGenerationEnd())
            Stepped.Step();
        SteppedAgents += minebots::AgentRows(Stepped);
        Stepped.Step();
    }
    // The statistics can be written once at the end, because the world keeps the best and average
    // of every generation. The sweepers' rows are not kept and had to be gathered on the way.
    EXPECT_EQ(std::string(minebots::StatisticsHeader) + minebots::StatisticsRows(Stepped), Statistics);
    EXPECT_EQ(SteppedAgents, Agents);
    // The search starts before the final line break, so it finds the one that ends the row before.
    // One past it is the start of the last row.
    const size_t LastRow = Statistics.rfind('\n', Statistics.size() - 2) + 1;
    EXPECT_EQ(minebots::StatisticsRows(Stepped, 2), Statistics.substr(LastRow)) << "the rows after the first two generations";
    // With every generation skipped the result is empty, without a header.
    EXPECT_EQ(minebots::StatisticsRows(Stepped, 3), "");
}

TEST(InterfaceWorldTest, StartsFromANetworkAsTheCoreDoes)
{
    minebots::World Bred(Small(), 2);
    Bred.RunGenerations(1);
    // The network goes through its text form, so this covers writing and reading it as well as
    // starting from it.
    const minebots::Network Champion = minebots::Network::FromText(Bred.BestNetworkText());
    minebots::World Started(Small(), 9);
    Started.StartFrom(Champion);
    minebots::detail::World Inner(TParams::FromText(Small().Text()), 9);
    // Both worlds have seed 9 and get the same weights, so equal hashes show that whatever is
    // drawn for the other genomes is drawn in the same order.
    StartFromNetwork(Inner.Controller, NetworkOfText(Bred.BestNetworkText()).Weights);
    EXPECT_EQ(Started.StateHash(), StateHash(Inner));
    const TVector Weights = NetworkOfText(Bred.BestNetworkText()).Weights;
    EXPECT_EQ(Started.Weights(0), std::vector<double>(Weights.Values().begin(), Weights.Values().end())) << "genome 0 as it is";

    // Seven neurons in the hidden layer give another number of weights than the champion has.
    // CheckFits says so from the settings alone, before a world is made.
    const minebots::Settings Wider = Small().With("iNeuronsPerHiddenLayer", "7");
    EXPECT_THAT([&] { Champion.CheckFits(Wider); }, ::testing::ThrowsMessage<minebots::Error>(HasSubstr("iNeuronsPerHiddenLayer")));
    EXPECT_THROW(minebots::World(Wider, 9).StartFrom(Champion), minebots::Error);
    Started.Step(1);
    // One frame is enough to close the way.
    EXPECT_THROW(Started.StartFrom(Champion), minebots::Error) << "only before the first frame";
    EXPECT_THAT([] { minebots::Network::Load("no-such-network.json"); },
        ::testing::ThrowsMessage<minebots::FileError>(HasSubstr("no-such-network.json")));
}

TEST(InterfaceWorldTest, ARunRecordingMadeAlongARunIsTheRecordOfIt)
{
    const minebots::RecordOptions Options{.Generations = {0, 2}, .Layout = minebots::Layout::Side, .Every = 3};
    minebots::World Whole(Small(), 5);
    // The expected file comes from a world that does nothing but record. The recording below has
    // to match it while Run is in charge of the stepping.
    const std::string Expected = Whole.RecordGif(Options);
    minebots::World Run(Small(), 5);
    // It is made before the run starts, since its first generation is 0 and the opening frame
    // belongs to it.
    minebots::RunRecording Recording(Run, Options, "run.gif");
    // Every frame is handed over, those of generation 1 included. The recording itself picks the
    // chosen generations and every third frame.
    Run.Run(3, {.AfterFrame = [&] { Recording.Frame(Run); }});
    EXPECT_EQ(Recording.Finish(), Expected);
    EXPECT_THROW(minebots::RunRecording(Run, Options, "run.gif"), minebots::Error) << "its generations have run";
}

TEST(InterfaceWorldTest, SavesThePictureThatItRenders)
{
    minebots::World World(Small(), 6);
    World.RunGenerations(1);
    minebots::detail::World Inner(TParams::FromText(Small().Text()), 6);
    // The rows are not wanted here. The temporary that takes them lives until the end of the
    // statement, which is as long as the run needs it.
    RunWithReport(Inner.Controller, 1, {*std::make_unique<TRowText>()});
    const TTemporaryDirectory Folder;
    for (const minebots::View Shown : {minebots::View::Field, minebots::View::Graph}) {
        World.SavePicture(Folder / "world.png", {.Shown = Shown});
        WritePngFile(DrawPicture(Inner.Controller, {.Shown = Shown}), Folder / "core.png");
        // The files are compared whole, so the encoding must agree along with the pixels. The
        // second argument is the most that may be read, 1048576 bytes.
        EXPECT_EQ(ReadInputFile(Folder / "world.png", 1 << 20), ReadInputFile(Folder / "core.png", 1 << 20));
    }
    // SavePicture does not create a folder that is not there.
    EXPECT_THROW(World.SavePicture(Folder / "missing" / "world.png"), minebots::FileError);
}

TEST(InterfaceWorldTest, ARunKeeperKeepsTheCheckpointAndTheBestNetworkOfTheRun)
{
    const TTemporaryDirectory Folder;
    minebots::World World(Small(), 8);
    {
        // With a checkpoint due every 2 generations, the third generation brings none. The state
        // after it can reach the file only through Finish.
        minebots::RunKeeper Keeper(World, {.Checkpoint = Folder / "run.json", .CheckpointEvery = 2, .BestNetwork = Folder / "best.json"});
        // The first keeper is still alive and holds the checkpoint's path, so a second one for the
        // same path is refused.
        EXPECT_THROW(minebots::RunKeeper(World, {.Checkpoint = Folder / "run.json"}), minebots::FileError) << "one run at a time";
        World.Run(3, {.AfterBreeding = [&](int32_t Generation) { Keeper.AfterBreeding(Generation); }});
        // The world goes 5 frames into the next generation, so that its state differs from any
        // that AfterBreeding could have saved.
        World.Step(5);
        Keeper.Finish();
    }
    EXPECT_EQ(ReadInputFile(Folder / "run.json", 1 << 20), World.CheckpointText()) << "where the run stood at its end";
    EXPECT_EQ(ReadInputFile(Folder / "best.json", 1 << 20), World.BestNetworkText());
}

TEST(InterfaceWorldTest, SaysWhichKernelStepsIt)
{
    const TKernelChoice Widest = WidestKernel();
    // The choice is empty when no kernel runs on this processor, and the world then reports the
    // name for stepping one by one.
    EXPECT_EQ(minebots::World(Small(), 1).Kernel(), Widest ? Widest->Name : OneByOneName);
    EXPECT_EQ(minebots::World(Small(), 1, {"scalar", ""}).Kernel(), "scalar");
    // Kernels that this processor cannot run are passed over, so how many names are checked
    // depends on the machine.
    for (const TFrameKernel* Kernel : FrameKernels()) {
        if (!KernelRunsHere(*Kernel))
            continue;
        EXPECT_EQ(minebots::World(Small(), 1, {Kernel->Name, ""}).Kernel(), Kernel->Name);
    }
    const std::string Checkpoint = minebots::World(Small(), 1).CheckpointText();
    // The kernel is chosen anew when a checkpoint is read and need not be the one that the saved
    // world used.
    EXPECT_EQ(minebots::World::FromCheckpoint(Checkpoint, {"scalar", ""}).Kernel(), "scalar");
    // Networks of a shape the kernels do not step go one by one, whichever kernel was asked for.
    for (const auto& [Key, Value] : {std::pair{"iNumInputs", "5"}, {"iNumOutputs", "1"}})
        EXPECT_EQ(minebots::World(Small().With(Key, Value), 1, {Widest ? Widest->Name : "", ""}).Kernel(), OneByOneName) << Key;
}

TEST(InterfaceWorldTest, ViewsReadTheSweepersInPlaceForTheWorldsLife)
{
    minebots::World World(Small(), 3);
    // The views are taken before the world runs and are not fetched again, so the checks below
    // read through them what the world holds later.
    const minebots::StridedView X = World.PositionsX();
    const minebots::StridedView Headings = World.Headings();
    World.RunGenerations(2);
    World.Step(10);
    // A second world made from the checkpoint gives independent values to hold the old views
    // against.
    const minebots::World Copy = minebots::World::FromCheckpoint(World.CheckpointText());
    ASSERT_EQ(X.Count, 6u);
    EXPECT_EQ(X.Data, World.PositionsX().Data) << "the storage never moves";
    for (size_t i = 0; i < X.Count; ++i) {
        EXPECT_EQ(X[i], Copy.PositionsX()[i]) << i;
        EXPECT_EQ(Headings[i], Copy.Headings()[i]) << i;
        EXPECT_EQ(World.Weights(i), Copy.Weights(i)) << i;
    }
    // Algorithms that pass over a range more than once need a forward iterator; this fails at
    // compile time if the view's iterator stops being one.
    static_assert(std::forward_iterator<minebots::StridedView::Iterator>);
    std::vector<double> Walked;
    for (const double Heading : World.Headings())
        Walked.push_back(Heading);
    EXPECT_EQ(Walked, std::vector<double>(Copy.Headings().begin(), Copy.Headings().end()));
    EXPECT_EQ(Walked.size(), 6u);
    EXPECT_EQ(minebots::StridedView().begin(), minebots::StridedView().end()) << "an empty view walks nothing";
    // The small settings leave the number of mines at its default of 40, so 39 is the last valid
    // index.
    EXPECT_EQ(World.MinesX().Count, 40u);
    EXPECT_EQ(World.MinesY()[39], Copy.MinesY()[39]);
    EXPECT_EQ(World.EliteCount(), 4u);
    EXPECT_EQ(Copy.StateHash(), World.StateHash());
}

TEST(InterfaceWorldTest, ActivationsAreTheNetworkOnWhatTheSweeperSenses)
{
    const minebots::Settings Shape = Small().With("iNumHidden", "2").With("iNeuronsPerHiddenLayer", "3");
    minebots::World World(Shape, 5);
    World.Step(40);
    for (size_t Sweeper : {size_t{0}, size_t{5}}) {
        const std::vector<std::vector<double>> Layers = World.Activations(Sweeper);
        // The four layers are the inputs, two hidden layers of 3 and the outputs.
        ASSERT_EQ(Layers.size(), 4u);
        // The inputs: the unit vector from the closest mine, then the heading (-sin r, cos r).
        size_t Closest = 0;
        const auto Distance = [&](size_t Mine) {
            return std::hypot(
                World.PositionsX()[Sweeper] - World.MinesX()[Mine], World.PositionsY()[Sweeper] - World.MinesY()[Mine]);
        };
        // The comparison is strict, so of two mines at the same distance the first is kept.
        for (size_t Mine = 1; Mine < World.MineCount(); ++Mine)
            Closest = Distance(Mine) < Distance(Closest) ? Mine : Closest;
        const double Away = Distance(Closest);
        const double Heading = World.Headings()[Sweeper];
        EXPECT_THAT(Layers[0],
            ::testing::Pointwise(::testing::DoubleNear(1e-12),
                {(World.PositionsX()[Sweeper] - World.MinesX()[Closest]) / Away,
                    (World.PositionsY()[Sweeper] - World.MinesY()[Closest]) / Away, -DeterministicSin(Heading),
                    DeterministicCos(Heading)}));
        // Each layer from the one before, by the weights in flat order and the bias of -1.
        const std::vector<double> Weights = World.Weights(Sweeper);
        // The index runs on through all layers. With 4 inputs the first hidden layer takes 3 * 5 =
        // 15 weights, the second 3 * 4 = 12 and the outputs 2 * 4 = 8, together 35.
        size_t Weight = 0;
        for (size_t Layer = 1; Layer < Layers.size(); ++Layer) {
            ASSERT_EQ(Layers[Layer].size(), Layer + 1 < Layers.size() ? 3u : 2u);
            for (const double Output : Layers[Layer]) {
                double Net = 0;
                for (const double Input : Layers[Layer - 1])
                    Net += Input * Weights[Weight++];
                // The bias weight comes after the input weights of its neuron. Its input is -1, so
                // it is subtracted.
                Net -= Weights[Weight++];
                // The output is the logistic function of the sum, computed with the core's own
                // exponential.
                EXPECT_NEAR(Output, 1 / (1 + DeterministicExp(-Net)), 1e-12);
            }
        }
        // Every weight must have been used exactly once; a wrong layer size would leave some over.
        EXPECT_EQ(Weight, Weights.size());
    }
    EXPECT_THROW((void)World.Activations(6), std::out_of_range);
    // A world with 5 inputs can be made, but the sweepers sense only 4 values, so there is nothing
    // to run its networks on.
    minebots::World Misfit(Small().With("iNumInputs", "5"), 5);
    EXPECT_THAT([&] { (void)Misfit.Activations(0); }, ::testing::Throws<minebots::Error>());
}

TEST(InterfaceWorldTest, EvaluateIsRepeatableAndBreedsOnlyWhenAsked)
{
    minebots::World First(Small(), 11);
    minebots::World Second(Small(), 11);
    // The weights of all 6 genomes lie one after another in this vector, with values from -0.3 to
    // about 0.3.
    const std::vector<double> Weights = SomeWeights(First, 0.1);
    const std::vector<double> Fitness = First.Evaluate(Weights);
    EXPECT_EQ(Second.Evaluate(Weights), Fitness);
    EXPECT_EQ(First.Generation(), 1);
    // The last genome is the last WeightCount values of the vector. Breeding would have replaced
    // it.
    EXPECT_EQ(
        First.Weights(5), std::vector<double>(Weights.end() - static_cast<std::ptrdiff_t>(First.WeightCount()), Weights.end()))
        << "no breeding follows";
    // Evaluating again without breeding in between is allowed, and the two worlds still agree, so
    // nothing drifts from one evaluation to the next.
    EXPECT_EQ(First.Evaluate(SomeWeights(First, 0.2)), Second.Evaluate(SomeWeights(Second, 0.2)));
    First.Breed();
    Second.Breed();
    EXPECT_EQ(First.StateHash(), Second.StateHash());
    EXPECT_THROW(First.Breed(), minebots::Error) << "a second breeding without an evaluation";
    // One step leaves the start of the generation, and an evaluation may only begin there. The
    // error says which frame the world is at.
    First.Step();
    EXPECT_THAT([&] { First.Evaluate(Weights); }, ::testing::ThrowsMessage<minebots::Error>(HasSubstr("at frame 1")));
    // The vector must hold the weights of all sweepers, so a length of 3 is refused.
    EXPECT_THROW(Second.Evaluate(std::vector<double>(3)), minebots::Error);
    for (const double Bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        std::vector<double> NotFinite = SomeWeights(Second, 0.1);
        // One bad value among good ones must be found, wherever it stands.
        NotFinite[4] = Bad;
        EXPECT_THAT([&] { Second.Evaluate(NotFinite); }, ::testing::ThrowsMessage<minebots::Error>(HasSubstr("finite"))) << Bad;
    }
}

// A world kept between Evaluate and Breed breeds once read back, as the world it was kept from; the
// checkpoint says so in version 3, and every other checkpoint stays as it was.
TEST(InterfaceWorldTest, ACheckpointBetweenEvaluateAndBreedGoesOnToBreed)
{
    minebots::World World(Small(), 11);
    World.Evaluate(SomeWeights(World, 0.1));
    // A step of no frames must leave the evaluation open; only a frame that really runs ends it.
    World.Step(0);
    const nlohmann::ordered_json Evaluated = nlohmann::ordered_json::parse(World.CheckpointText());
    EXPECT_EQ(Evaluated["version"], 3);
    EXPECT_EQ(Evaluated["evaluated"], true);
    // The copy is read from the parsed and rewritten text while the evaluation is still open. Both
    // worlds then breed on their own and must draw the same random numbers.
    minebots::World Copy = minebots::World::FromCheckpoint(Evaluated.dump());
    World.Breed();
    Copy.Breed();
    EXPECT_EQ(Copy.StateHash(), World.StateHash());
    EXPECT_EQ(Copy.CheckpointText(), World.CheckpointText());
    const nlohmann::ordered_json Bred = nlohmann::ordered_json::parse(World.CheckpointText());
    // Breeding uses up the evaluation, so the checkpoint goes back to version 2 and drops the key.
    EXPECT_EQ(Bred["version"], 2);
    EXPECT_FALSE(Bred.contains("evaluated"));
    EXPECT_THROW(Copy.Breed(), minebots::Error);
    World.Evaluate(SomeWeights(World, 0.2));
    World.Step(1);
    EXPECT_FALSE(nlohmann::ordered_json::parse(World.CheckpointText()).contains("evaluated")) << "a frame ends the evaluation";
    // The frame has begun a new run of the generation, so there is no finished evaluation left to
    // breed from.
    EXPECT_THROW(World.Breed(), minebots::Error);
}

// The best network goes out as a network file's text, which a world watches in every sweeper, round
// after round, without breeding.
TEST(InterfaceWorldTest, TheBestNetworkIsWatchedWithoutBreeding)
{
    minebots::World Run(Small(), 3);
    // Before the first generation has ended there is no best network, neither as text nor as a
    // model.
    EXPECT_THAT([&] { Run.BestNetworkText(); },
        ::testing::ThrowsMessage<minebots::Error>(HasSubstr("once a generation has ended")));
    EXPECT_THROW(Run.OnnxModel(), minebots::Error);
    // The second generation to its last frame: its best is the first of the highest fitness, before breeding.
    Run.RunGenerations(1);
    // After 100 frames the second generation is complete but not yet bred, so its fitness and
    // weights can still be read together.
    Run.Step(100);
    size_t Best = 0;
    for (size_t i = 1; i < Run.SweeperCount(); ++i)
        if (Run.Fitness()[i] > Run.Fitness()[Best])
            Best = i;
    // The weights are copied out now because the next step breeds and replaces them.
    const std::vector<double> Champion = Run.Weights(Best);
    Run.Step(1);
    ASSERT_EQ(Run.Generation(), 2);
    minebots::World Watched = minebots::World::Watching(Run.BestNetworkText(), Small(), 5);
    EXPECT_EQ(Watched.Weights(0), Champion) << "the best of the last generation";
    EXPECT_NO_THROW(Run.OnnxModel());
    // Resumed from its checkpoint, the world has the same best; from one of version 1, without it, none yet.
    EXPECT_EQ(minebots::World::FromCheckpoint(Run.CheckpointText()).BestNetworkText(), Run.BestNetworkText());
    // A checkpoint of version 1 is made from a current one by taking out the best network and
    // lowering the version. The error must name that version as the reason.
    nlohmann::ordered_json Older = nlohmann::ordered_json::parse(Run.CheckpointText());
    Older.erase("best");
    Older["version"] = 1;
    EXPECT_THAT([&] { minebots::World::FromCheckpoint(Older.dump()).OnnxModel(); },
        ::testing::ThrowsMessage<minebots::Error>(HasSubstr("version 1")));
    Watched.RunGenerations(3);
    // Generations still end and are counted, yet each sweeper keeps the champion's weights through
    // all of them.
    EXPECT_EQ(Watched.Generation(), 3);
    for (size_t i = 0; i < Watched.SweeperCount(); ++i)
        EXPECT_EQ(Watched.Weights(i), Champion) << "sweeper " << i;
    EXPECT_THAT([&] { minebots::World::Watching("<b>", Small(), 5); },
        ::testing::ThrowsMessage<minebots::Error>(HasSubstr("not JSON")));
}

TEST(InterfaceBatchTest, RunsInAnyNumberOfThreadsAsOneByOne)
{
    const minebots::BatchPlan Plan(Small(), {1, 2}, {{"dMutationRate", {"0.05", "0.2"}}});
    // Two seeds times two values make 4 runs, and a run's name puts the grid values before the
    // seed.
    ASSERT_EQ(Plan.Runs().size(), 4u);
    EXPECT_EQ(Plan.Runs()[3].Name, "dMutationRate=0.2,seed=2");
    EXPECT_EQ(Plan.SettingsOf(1).Get("dMutationRate"), 0.2);
    // The last two arguments are the generations for each run and the threads. The results come
    // back in the order of the plan, so they can be set against runs made one by one.
    const std::vector<minebots::RunHistory> Threads = minebots::RunBatch(Plan, 3, 3);
    std::vector<minebots::RunHistory> OneByOne;
    for (size_t Run = 0; Run < Plan.Runs().size(); ++Run)
        OneByOne.push_back(minebots::RunOne(Plan, Run, 3));
    EXPECT_EQ(minebots::SummaryCsv(Plan, Threads), minebots::SummaryCsv(Plan, OneByOne));
    EXPECT_THAT(minebots::SummaryCsv(Plan, Threads), ::testing::StartsWith("dMutationRate,generation,runs,best_mean"));
    // The command line's rules for --seeds and --grid; keys take their names in Params.ini.
    EXPECT_EQ(minebots::BatchPlan(Small(), {1}, {{"dmutationrate", {"0.1"}}}).Runs()[0].Name, "dMutationRate=0.1,seed=1");
    // Each case breaks one rule. The last shows that keys are compared without regard to case, so
    // two spellings of one setting count as the same axis.
    for (const auto& [Seeds, Grid, Message] : std::vector<std::tuple<std::vector<uint64_t>, std::vector<minebots::GridAxis>,
             std::string>>{{{1, 2, 1}, {}, "the seed 1 comes twice"},
             {{1}, {{"dMutationRate", {}}}, "the grid gives dMutationRate no values"},
             {{1}, {{"dMutationRate", {"0.1", "0.2", "0.1"}}}, "the grid gives dMutationRate the value 0.1 twice"},
             {{1}, {{"dMutationRate", {"0.1"}}, {"dmutationRATE", {"0.2"}}}, "the grid gives dMutationRate twice"}})
        EXPECT_THAT([&] { minebots::BatchPlan(Small(), Seeds, Grid); }, ::testing::ThrowsMessage<minebots::Error>(Message));
    // A million generations would take far too long, so the test ends soon only if the stop is
    // asked during the runs.
    EXPECT_THAT([&] { minebots::RunBatch(Plan, 1000000, 2, [] { return true; }); },
        ::testing::ThrowsMessage<minebots::Error>(HasSubstr("stopped")));
    // The plan's 4 runs have indices 0 to 3, so 4 is the first one past the end.
    EXPECT_THAT([&] { minebots::RunOne(Plan, 4, 1); },
        ::testing::ThrowsMessage<std::out_of_range>("run 4 does not exist: there are 4 (0 to 3)"));
    // The error names the failed run; of two failed runs, the first in the plan, whichever failed first.
    const minebots::BatchPlan Failing(Small(), {1, 2}, {{"iNumSweepers", {"5", "0"}}});
    EXPECT_THAT([&] { minebots::RunBatch(Failing, 1, 1); },
        ::testing::ThrowsMessage<minebots::Error>(StartsWith("iNumSweepers=0,seed=1: ")));
    const minebots::BatchPlan BothFailing(Small(), {1, 2}, {{"iNumSweepers", {"0"}}});
    // With two threads either run can fail first, but the error reported must not depend on that.
    EXPECT_THAT([&] { minebots::RunBatch(BothFailing, 1, 2); },
        ::testing::ThrowsMessage<minebots::Error>(StartsWith("iNumSweepers=0,seed=1: ")));
}

TEST(InterfaceBatchTest, WorldsThatRunAtOnceCountTogetherForMemory)
{
    const minebots::Settings Large = minebots::Settings().With("iNumSweepers", "500000");
    // The large world has over 16000 times the sweepers of the default, so a factor of 1000 leaves
    // plenty of room for the parts that do not grow with them.
    EXPECT_GT(minebots::WorldBytes(Large), 1000 * minebots::WorldBytes(minebots::Settings()));
    // The quotient is rounded down, so this many worlds fit and one more does not.
    const auto Fitting = static_cast<size_t>(minebots::WorldMemoryLimit() / minebots::WorldBytes(Large));
    // At least two must fit, so that the refusal below is due to the sum and not to a single
    // world.
    ASSERT_GE(Fitting, 2u);
    // The vector holds that many copies of the same settings. The text is only what the error
    // opens with: the number of worlds comes from the vector, not from the 8.
    EXPECT_NO_THROW(minebots::CheckWorldsFitInMemory(std::vector(Fitting, Large), "--jobs 8"));
    EXPECT_THAT([&] { minebots::CheckWorldsFitInMemory(std::vector(Fitting + 1, Large), "--jobs 8"); },
        ::testing::ThrowsMessage<minebots::Error>(StartsWith(
            "--jobs 8: the " + std::to_string(Fitting + 1) + " worlds that run at once do not fit in memory (they need ")));
}
