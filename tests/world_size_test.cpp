/*
 * Checks the memory estimate for a simulation world and the two guards built on it. The estimate
 * is compared across altered copies of the fixture's settings, then the single-world guard is
 * driven past its limit one setting at a time. The last test derives from the estimate how many
 * worlds fit and probes the combined guard on both sides of that count.
 */
#include "core/simulation/world_size.h"

#include "support.h"

class WorldSizeTest : public TSeededTest {};

TEST_F(WorldSizeTest, TheShippedWorldIsSmallAndGrowsWithEverySizeSetting)
{
    const double Shipped = PeakWorldBytes(Settings);
    // The lower bound works out to 21120 bytes.
    EXPECT_GT(Shipped, 30 * 2 * 44 * 8) << "at least two genomes of 44 weights per sweeper";
    EXPECT_LT(Shipped, 1e6);
    // Each pass scales one field of a fresh copy, so growth can only come from that field. A
    // setting of 0 would stay 0 and fail the strict comparison.
    for (int32_t TParams::*Field : {&TParams::iNumSweepers, &TParams::iNumMines, &TParams::iNumInputs, &TParams::iNumHidden,
             &TParams::iNeuronsPerHiddenLayer, &TParams::iNumOutputs}) {
        TParams Larger = Settings;
        Larger.*Field *= 10;
        EXPECT_GT(PeakWorldBytes(Larger), Shipped);
    }
    // Negative counts are refused by the parts that use them; here they count as none.
    TParams Negative = Settings;
    Negative.iNumSweepers = -5;
    TParams None = Settings;
    None.iNumSweepers = 0;
    EXPECT_EQ(PeakWorldBytes(Negative), PeakWorldBytes(None));
    EXPECT_LT(PeakWorldBytes(None), 4000) << "the mines and the kernels' scratch alone";
}

TEST_F(WorldSizeTest, TooLargeSettingsNameTheSettingToBlame)
{
    const std::pair<int32_t TParams::*, const char*> Cases[] = {
        {&TParams::iNumSweepers, "iNumSweepers is 2000000000: "},
        {&TParams::iNumMines, "iNumMines is 2000000000: "},
        {&TParams::iNumHidden, "iNumHidden is 2000000000: "},
        {&TParams::iNeuronsPerHiddenLayer, "iNeuronsPerHiddenLayer is 2000000000: "},
        {&TParams::iNumInputs, "iNumInputs is 2000000000: "},
        {&TParams::iNumOutputs, "iNumOutputs is 2000000000: "},
    };
    for (const auto& [Field, Start] : Cases) {
        TParams Huge = Settings;
        // This value still fits in int32_t, whose maximum is 2147483647.
        Huge.*Field = 2000000000;
        EXPECT_THAT([&] { CheckWorldFitsInMemory(Huge); },
            ::testing::ThrowsMessage<minebots::Error>(
                ::testing::StartsWith(std::string(Start) + "the world does not fit in memory")));
    }
    TParams Large = Settings;
    Large.iNumSweepers = 1000000; // about 1 GiB: large, but it fits
    EXPECT_NO_THROW(CheckWorldFitsInMemory(Large));
    // Together with the passing case above, this places the limit between one and five million
    // sweepers.
    Large.iNumSweepers = 5000000;
    EXPECT_THROW(CheckWorldFitsInMemory(Large), minebots::Error);
}

TEST_F(WorldSizeTest, WorldsThatRunAtOnceCountTogether)
{
    TParams Large = Settings;
    Large.iNumSweepers = 500000;
    // The cast drops the fraction, giving the largest whole count that fits: a ratio of 3.7 would
    // give 3, and 4 worlds must then be refused.
    const auto Fitting = static_cast<size_t>(WorldMemoryLimit / PeakWorldBytes(Large));
    ASSERT_GE(Fitting, 2u);
    EXPECT_NO_THROW(CheckWorldsFitTogether(std::vector<TParams>(Fitting, Large), "--jobs 8"));
    EXPECT_THAT([&] { CheckWorldsFitTogether(std::vector<TParams>(Fitting + 1, Large), "--jobs 8"); },
        ::testing::ThrowsMessage<minebots::Error>(::testing::StartsWith(
            "--jobs 8: the " + std::to_string(Fitting + 1) + " worlds that run at once do not fit in memory (they need ")));
    EXPECT_NO_THROW(CheckWorldsFitTogether({}, "--jobs 1"));
}
