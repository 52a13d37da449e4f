// A checkpoint holds everything that decides the rest of a run, and refuses a
// document that it cannot take whole, saying what is wrong.
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "core/simulation/computation_version.h"
#include "core/simulation/state_hash.h"
#include "io/checkpoint/checkpoint.h"
#include "io/checkpoint/json_file.h"
#include "io/files/settings_file.h"
#include "process.h"
#include "support.h"

namespace {

using TJson = nlohmann::ordered_json;

// Takes worlds through the checkpoint document and back, and checks the message with which a bad
// document is refused. Most tests build a world from the fixture's settings, advance it with
// RunFrames, one controller update per frame, write it with CheckpointOf and rebuild it with
// WorldOfCheckpoint, then compare state hashes. The refusal tests break a good document or its
// text and expect a given error. Tests of the memory limit call ParseJsonText with
// CheckpointBudget, and the last ones go through files, temporary or stored.
void RunFrames(minebots::detail::World& World, int Frames)
{
    for (int i = 0; i < Frames; ++i)
        World.Controller.Update();
}

// One case of the split test: Edit changes a copy of the fixture's settings, and FramesBefore says
// how many frames run before the checkpoint is taken.
struct TSplit {
    const char* Name;
    std::function<void(TParams&)> Edit;
    int FramesBefore; // where the checkpoint is taken: inside a generation, at its end, right after breeding
};

class CheckpointTest : public ::testing::Test {
protected:
    // The body runs after Settings has been read from the file, so it overrides the file's value.
    // With 40 ticks, frame 40 ends the first generation, frame 41 breeds, and frame 95 lies inside
    // the third generation.
    CheckpointTest() { Settings.iNumTicks = 40; }

    TParams Settings = ParamsFromFile(DefaultParamsPath());
};

}

// The document goes through its text, as through a file; the run goes on to the same state, hash for hash.
TEST_F(CheckpointTest, ARunRestoredFromItsTextGoesOnAsTheRunItself)
{
    const TSplit Splits[] = {
        {"shipped, inside a generation", [](TParams&) {}, 95},
        {"shipped, at a generation end", [](TParams&) {}, 40},
        {"shipped, right after breeding", [](TParams&) {}, 41},
        {"odd population, elite 3 x 2, no hidden layer",
            [](TParams& Odd) {
                // Three elite genomes copied twice fill six of the seven places, which leaves a
                // single one for breeding.
                Odd.iNumSweepers = 7;
                Odd.iNumElite = 3;
                Odd.iNumCopiesElite = 2;
                Odd.iNumHidden = 0;
            },
            130},
    };
    for (const TSplit& Split : Splits) {
        SCOPED_TRACE(Split.Name);
        TParams Edited = Settings;
        Split.Edit(Edited);
        minebots::detail::World Straight(Edited, 11);
        RunFrames(Straight, Split.FramesBefore);
        const std::string Text = CheckpointOf(Straight).dump(1);
        const std::unique_ptr<minebots::detail::World> Resumed = WorldOfCheckpoint(TJson::parse(Text));
        // Compared at once, to tell a value lost in the document from one that only leads the run
        // astray later, which the hashes after 200 more frames would show.
        EXPECT_EQ(StateHash(*Resumed), StateHash(Straight));
        EXPECT_EQ(Resumed->Seed, 11u);
        EXPECT_EQ(Resumed->Controller.EliteSweepers(), Straight.Controller.EliteSweepers()) << "the red sweepers";
        // Neither is in the hash, and the next breeding computes both anew: only now can they differ.
        EXPECT_EQ(Resumed->Controller.GetGA().BestFitness, Straight.Controller.GetGA().BestFitness);
        EXPECT_EQ(Resumed->Controller.GetGA().TotalFitness, Straight.Controller.GetGA().TotalFitness)
            << "the average fitness shown";

        // The state value alone, restored in one call into a world of the same settings, goes on alike.
        minebots::detail::World Restored(Edited, 11);
        // The engine is set apart from the state given to Restore. Restored has the same seed, but
        // its engine stands where a new world leaves it, not where Straight's stands after its
        // frames.
        Restored.Random.Engine = Straight.Random.Engine;
        Restored.Controller.Restore(SnapshotOf(Straight, THistory::Whole).State);
        EXPECT_EQ(StateHash(Restored), StateHash(Straight));

        // With 40 ticks to a generation, 200 frames pass through several breedings, so the random
        // engine and the genomes must both have been restored for the hashes to agree.
        RunFrames(Straight, 200);
        RunFrames(*Resumed, 200);
        RunFrames(Restored, 200);
        EXPECT_EQ(StateHash(*Resumed), StateHash(Straight));
        EXPECT_EQ(StateHash(Restored), StateHash(Straight));
    }
}

TEST_F(CheckpointTest, NumbersReadBackBitForBit)
{
    minebots::detail::World World(Settings, 1);
    TController& Controller = World.Controller;
    // The fixed seed gives the same bit patterns at each run of the test, so a failure can be
    // repeated.
    std::mt19937_64 Bits(3);
    TVector Weights;
    // Values on which a decimal round trip is easily lost: the sign of zero, fractions without an
    // exact binary form, and the smallest and largest magnitudes. 5e-324 reads as the same double
    // as denorm_min.
    for (double Value : {-0.0, 0.1, 1.0 / 3, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
             std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1e23, 5e-324})
        Weights.Add(Value);
    // SetWeights gets the weights of the whole population in one vector. With 44 weights for each
    // of 30 sweepers that is 1320 values: the 9 above and 1311 random ones.
    while (Weights.Count() < Controller.GetWeightsPerSweeper() * Controller.GetSweeperCount()) {
        // Random bits, rather than random numbers from a range, reach exponents of all sizes.
        // Patterns that are infinite or not a number are skipped, since JSON has no number for
        // them.
        const double Value = std::bit_cast<double>(Bits());
        if (std::isfinite(Value))
            Weights.Add(Value);
    }
    Controller.SetWeights(Weights.Values());
    const std::unique_ptr<minebots::detail::World> Restored = WorldOfCheckpoint(TJson::parse(CheckpointOf(World).dump()));
    for (int32_t i = 0; i < Controller.GetSweeperCount(); ++i)
        for (int32_t k = 0; k < Controller.GetWeightsPerSweeper(); ++k) {
            const double Written = Controller.GetGA().Population.GetGenome(i).Weights.GetValue(k);
            const double Read = Restored->Controller.GetGA().Population.GetGenome(i).Weights.GetValue(k);
            // Compared as bits because == holds 0.0 and -0.0 for equal and would miss a lost sign.
            ASSERT_EQ(std::bit_cast<uint64_t>(Read), std::bit_cast<uint64_t>(Written)) << Written;
        }
}

TEST_F(CheckpointTest, ADocumentThatCannotBeTakenWholeIsRefusedSayingWhy)
{
    Settings.iNumTicks = 2000;
    minebots::detail::World World(Settings, 1);
    // Three frames past the first generation of 2000 ticks, so the document has one entry in each
    // history, a best network and a last breeding for the cases to break.
    RunFrames(World, 2003);
    const TJson Good = CheckpointOf(World);
    // Kept in a named string that outlives the table, because a case holds only a pointer to its
    // message.
    const std::string ComputationMessage = "written by minebots 1.0, which computes differently (computation version 0, this "
                                           "program's is "
        + std::to_string(ComputationVersion) + "): the run cannot go on as it would have";
    struct TCase {
        std::function<void(TJson&)> Break;
        const char* Message;
    };
    // Some cases change two members to reach a later check: with iNumMines at 0, mines is emptied
    // too, so that the counts agree. Two hidden layers of 50000 neurons need 50000 x 50000 =
    // 2500000000 weights between them, which is more than 2147483647.
    const TCase Cases[] = {
        {[](TJson& D) { D = TJson::array(); }, "not a minebots checkpoint: its format is not \"minebots-checkpoint\""},
        {[](TJson& D) { D.erase("ticks"); }, "ticks is missing"},
        {[](TJson& D) { D["format"] = "minebots-network"; },
            "not a minebots checkpoint: its format is not \"minebots-checkpoint\""},
        {[](TJson& D) { D.erase("format"); }, "not a minebots checkpoint: its format is not \"minebots-checkpoint\""},
        {[](TJson& D) { D["version"] = 5; }, "checkpoint version 5 is newer than this program reads (4)"},
        {[](TJson& D) { D["same_fields"] = false; }, "same_fields is false: a checkpoint leaves it out instead"},
        {[](TJson& D) { D["same_fields"] = true; }, "mine_moves is missing"},
        {[](TJson& D) { D["same_fields"] = true, D["mine_moves"] = -1; }, "mine_moves is not an integer from 0 to 9223372036854775807"},
        {[](TJson& D) { D["version"] = "1"; }, "version is not an integer from 1 to 9223372036854775807"},
        {[](TJson& D) { D["computation_version"] = 0; }, ComputationMessage.c_str()},
        {[](TJson& D) { D["settings"].erase("iNumMines"); }, "settings.iNumMines is missing"},
        {[](TJson& D) { D["settings"]["iNumTicks"] = 1.5; },
            "settings.iNumTicks is not an integer from -2147483648 to 2147483647"},
        {[](TJson& D) { D["settings"]["iNumTicks"] = 2147483648; },
            "settings.iNumTicks is not an integer from -2147483648 to 2147483647"},
        {[](TJson& D) { D["settings"]["dBias"] = nullptr; }, "settings.dBias is not a number"},
        {[](TJson& D) { D["settings"]["dBias"] = -INFINITY; }, "settings.dBias is not a finite number"},
        {[](TJson& D) { D["settings"]["iNumHidden"] = -1; }, "iNumHidden is -1: a network count cannot be negative"},
        {[](TJson& D) { D["settings"]["iNumHidden"] = 2, D["settings"]["iNeuronsPerHiddenLayer"] = 50000; },
            "The network would have more than 2147483647 weights, too many to hold"},
        {[](TJson& D) { D["settings"]["iNumSweepers"] = 0; }, "genomes has 30 entries, but iNumSweepers is 0"},
        {[](TJson& D) { D["genomes"].erase(0); }, "genomes has 29 entries, but iNumSweepers is 30"},
        {[](TJson& D) { D["sweepers"].push_back(D["sweepers"][0]); }, "sweepers has 31 entries, but iNumSweepers is 30"},
        {[](TJson& D) { D["mines"].erase(39); }, "mines has 39 entries, but iNumMines is 40"},
        {[](TJson& D) { D["genomes"][3]["weights"].erase(0); }, "genomes[3].weights has 43 entries, but the network has 44"},
        {[](TJson& D) { D["genomes"][3]["weights"][7] = "0.5"; }, "genomes[3].weights[7] is not a number"},
        {[](TJson& D) { D["sweepers"][2]["position"][0] = nullptr; }, "sweepers[2].position[0] is not a number"},
        {[](TJson& D) { D["sweepers"][2]["position"] = {1.0}; }, "sweepers[2].position has 1 entries, but a point has 2"},
        {[](TJson& D) { D["sweepers"][2]["closest_mine"] = 40; }, "sweepers[2].closest_mine is not an integer from 0 to 39"},
        {[](TJson& D) { D["mines"][5] = 1.0; }, "mines[5] is not an array"},
        {[](TJson& D) { D["random"].erase(0); }, "random has 311 entries, but the engine's state has 312"},
        {[](TJson& D) { D["random"][9] = -1; }, "random[9] is not an unsigned 64-bit integer"},
        {[](TJson& D) { D["random"] = std::vector<uint64_t>(312, 0); },
            "random is not a state of the engine: the engine state is all zero"},
        {[](TJson& D) { D["ticks"] = 2001; }, "ticks is not an integer from 0 to 2000"},
        {[](TJson& D) { D["best_history"].erase(0); }, "best_history has 0 entries, but generations is 1"},
        {[](TJson& D) { D["last_breeding"].erase("total_fitness"); }, "last_breeding.total_fitness is missing"},
        {[](TJson& D) { D["best"]["weights"].erase(0); }, "best.weights has 43 entries, but the network has 44"},
        {[](TJson& D) { D["best"]["sweeper"] = 30; }, "best.sweeper is not an integer from 0 to 29"},
        {[](TJson& D) { D["generations"] = 0, D["best_history"] = D["average_history"] = TJson::array(); },
            "best is there, but no generation has ended"},
        {[](TJson& D) { D["evaluated"] = 1; }, "evaluated is not true or false"},
        {[](TJson& D) { D["evaluated"] = false; }, "evaluated is false: a checkpoint leaves it out instead"},
        {[](TJson& D) { D["evaluated"] = true; }, "evaluated is there, but the checkpoint is not at a generation's end"},
        // Values that would only fail the run later, after its outputs were emptied.
        {[](TJson& D) { D["settings"]["dActivationResponse"] = 0; },
            "settings.dActivationResponse is 0, by which the network's sigmoid cannot divide"},
        {[](TJson& D) { D["settings"]["iNumMines"] = 0, D["mines"] = TJson::array(); },
            "settings.iNumMines is 0: a sweeper needs at least one mine"},
        {[](TJson& D) { D["settings"]["iNumElite"] = 32, D["settings"]["iNumCopiesElite"] = 2; },
            "settings.iNumElite is 32, more genomes than iNumSweepers (30) to copy as the elite"},
        {[](TJson& D) { D["sweepers"][4]["position"][1] = 1e308; }, "sweepers[4].position lies outside the field of 400 x 400"},
        {[](TJson& D) { D["mines"][6][0] = -0.5; }, "mines[6] lies outside the field of 400 x 400"},
    };
    for (const TCase& Case : Cases) {
        // Each case breaks a fresh copy, so that no earlier damage can cause its error.
        TJson Broken = Good;
        Case.Break(Broken);
        EXPECT_ERROR(WorldOfCheckpoint(Broken), Case.Message);
    }
}

// Written by the program of computation version 2, whose exp, sin and cos were SLEEF's: this
// program's numbers differ in the last bits, so that run cannot be continued exactly.
TEST_F(CheckpointTest, ACheckpointOfTheSleefMathIsRefusedNamingTheVersionThatMadeIt)
{
    const std::filesystem::path File = std::filesystem::path(MINEBOTS_OLD_CHECKPOINTS) / "computation_version_2.json";
    // LoadCheckpoint puts the path before the message. This program's own version is taken from
    // the constant, so the expected text follows when that number changes.
    EXPECT_ERROR(LoadCheckpoint(File),
        File.string() + ": written by minebots 1.0, which computes differently (computation version 2, this program's is "
            + std::to_string(ComputationVersion) + "): the run cannot go on as it would have");
}

// A value too large for a double is not a number that a run could go on from.
TEST_F(CheckpointTest, NonFiniteNumbersAreRefused)
{
    // The text is edited instead of the document, because a double in the document could not hold
    // a number as large as 1e999.
    std::string Text = CheckpointOf(minebots::detail::World(Settings, 1)).dump();
    const std::string Rotation = "\"rotation\":";
    // dump() without an indent puts no space after the colon, so the key is found as written, and
    // the value of the first rotation reaches up to the next comma.
    const size_t At = Text.find(Rotation) + Rotation.size();
    Text.replace(At, Text.find(',', At) - At, "-1e999");
    EXPECT_ERROR(ParseJsonText(Text), "it holds a number beyond the range of a double, not a finite number");
}

// A checkpoint is parsed as a stream, taking at most the memory that its own settings imply: every world's
// checkpoint reads back, however large its bulk, and a document larger than its settings is refused early.
TEST_F(CheckpointTest, ADocumentTakesTheMemoryThatItsSettingsImplyAndNoMore)
{
    // Generations of two ticks let three frames pass through a breeding, which keeps the large
    // worlds below quick to run.
    Settings.iNumTicks = 2;
    const struct {
        const char* Key;
        // A pointer to the member lets one loop raise a single count while the other settings stay
        // as they are.
        int32_t TParams::*Count;
        int32_t Value;
    } Bulks[] = {{"sweepers", &TParams::iNumSweepers, 20000}, {"mines", &TParams::iNumMines, 300000}};
    for (const auto& Bulk : Bulks) {
        TParams Large = Settings;
        Large.*Bulk.Count = Bulk.Value;
        minebots::detail::World World(Large, 1);
        RunFrames(World, 3);
        EXPECT_EQ(StateHash(*WorldOfCheckpoint(ParseJsonText(CheckpointText(World), CheckpointBudget))), StateHash(World))
            << Bulk.Key;
    }
    TJson Long = CheckpointOf(minebots::detail::World(Settings, 1));
    // The histories grow with the generations that were run, not with a count in the settings, so
    // a long run must fit the budget too. Only the parsing is tested here; no world is built.
    Long["generations"] = 500000;
    Long["best_history"] = Long["average_history"] = std::vector<double>(500000, 1.5);
    EXPECT_NO_THROW(ParseJsonText(JsonText(Long), CheckpointBudget));

    const std::string LargerThanItsSettings
        = "too large: it would take more than 16 MiB in memory, more than its own settings make room for";
    TJson Padded = CheckpointOf(minebots::detail::World(Settings, 1));
    // As many entries as the large world above was allowed, but these settings still ask for 40
    // mines, so the budget has no room for them.
    Padded["mines"] = std::vector<std::vector<double>>(300000);
    EXPECT_ERROR(ParseJsonText(Padded.dump(), CheckpointBudget), LargerThanItsSettings);
    // Three bytes for each empty array make about 9 MB of text, less than the 16 MiB of the
    // message. It is the memory of the parsed values that passes the limit, and there are no
    // settings here to raise it.
    std::string Empties = "[";
    for (int i = 0; i < 3000000; ++i)
        Empties += "[],";
    // The last array is added without a comma, which JSON does not allow before the closing
    // bracket.
    Empties += "[]]";
    EXPECT_ERROR(ParseJsonText(Empties, CheckpointBudget), LargerThanItsSettings);
    // Members are looked up one by one: an object far wider than any of a checkpoint is refused.
    std::string Wide = "{";
    // The bound is included: keys 0 to 256 make 257 members, one more than the limit.
    for (int i = 0; i <= 256; ++i)
        Wide.append(1, '"').append(std::to_string(i)).append("\": 0,");
    // Overwrites the comma after the last member with the closing brace.
    Wide.back() = '}';
    EXPECT_ERROR(ParseJsonText(Wide, CheckpointBudget), "an object has more than 256 members");
}

TEST_F(CheckpointTest, AFileKeepsTheWorldAndNamesItselfInEveryError)
{
    const TTemporaryDirectory Folder;
    minebots::detail::World World(Settings, 5);
    // 50 frames of 40-tick generations end inside the second one, so the file also has to carry
    // the result of a breeding.
    RunFrames(World, 50);
    SaveCheckpoint(World, Folder / "run.json");
    EXPECT_EQ(StateHash(*LoadCheckpoint(Folder / "run.json")), StateHash(World));

    WriteFile(Folder / "other.json", R"({"format": "minebots-network", "version": 1})");
    // The message is the one that the document alone would give, with the path of the file before
    // it.
    EXPECT_ERROR(LoadCheckpoint(Folder / "other.json"),
        (Folder / "other.json").string() + ": not a minebots checkpoint: its format is not \"minebots-checkpoint\"");
}

// The fuzzer's seeds must be checkpoints this program takes, or it would start from refusals only.
// MINEBOTS_RECORD_FUZZ_SEEDS=1 writes them anew, as after a change of the computation version.
TEST_F(CheckpointTest, TheFuzzSeedsAreCheckpointsOfThisProgram)
{
    struct TSeed {
        const char* Name;
        int32_t Sweepers;
        int32_t HiddenLayers; // of 2 neurons
        uint64_t Seed;
        int Frames;
    };
    // With 10 ticks to a generation, 0 frames give a world that has not moved, 11 frames one right
    // after its first breeding, and 15 frames one inside the second generation.
    const TSeed Seeds[] = {
        {"fresh.json", 2, 0, 1, 0},
        {"second_generation.json", 2, 0, 2, 15},
        {"hidden_layer.json", 1, 1, 3, 11},
    };
    const std::filesystem::path Folder = MINEBOTS_FUZZ_SEEDS;
    for (const TSeed& Seed : Seeds) {
        TParams Small = Settings;
        Small.iNumSweepers = Seed.Sweepers;
        // Few sweepers, mines and neurons keep the seed documents short.
        Small.iNumMines = 3;
        Small.iNumHidden = Seed.HiddenLayers;
        Small.iNeuronsPerHiddenLayer = 2;
        Small.iNumTicks = 10;
        Small.iNumElite = 1;
        Small.iNumCopiesElite = 2;
        minebots::detail::World World(Small, Seed.Seed);
        RunFrames(World, Seed.Frames);
        // Writing comes before the check, so new seeds are read back and tested in the same run.
        // The variable only has to be set; its value is not looked at.
        if (std::getenv("MINEBOTS_RECORD_FUZZ_SEEDS"))
            WriteFile(Folder / Seed.Name, CheckpointOf(World).dump());
        // Reads the stored file rather than the world just built, so seeds that this program no
        // longer takes make the test fail.
        EXPECT_NO_THROW(WorldOfCheckpoint(ParseJsonText(ReadFile(Folder / Seed.Name))))
            << Seed.Name << ": write the seeds anew with MINEBOTS_RECORD_FUZZ_SEEDS=1";
    }
}
