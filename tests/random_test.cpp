/*
 * Checks the random generator and ClampValue through exact results for fixed seeds, the number of
 * engine words each draw consumes, the bounds of the ranges and the shape of the distribution.
 * Tests that draw first replace the fixture's generator with one of their own seed, so their
 * outcome does not depend on the fixture's default or on test order.
 */
#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <set>

#include "support.h"

namespace {

class RandomTest : public ::testing::Test {
protected:
    TRandom Random{0};
};

}

// The first engine words for seed 1 are fixed by the C++ standard; these values were worked out by hand from them.
TEST_F(RandomTest, DrawsAreFixedFunctionsOfTheEngineWords)
{
    // Seeding again before each draw makes every call start at the same first word. The integers
    // match the unit draw scaled to the width: 0.1338... * 12 is 1.6, and -5 + 1 gives -4.
    Random = TRandom(1);
    EXPECT_EQ(Random.RandomUnit(), 0.13387664401253263);
    Random = TRandom(1);
    EXPECT_EQ(Random.RandomInRange(-5, 7), -4);
    Random = TRandom(1);
    EXPECT_EQ(Random.RandomInRange(0, 1000), 133);
    Random = TRandom(1);
    EXPECT_EQ(Random.RandomSigned(), -0.00253039235366459);
}

TEST_F(RandomTest, EachDrawTakesItsNumberOfEngineCalls)
{
    struct TCase {
        const char* Name;
        std::function<void()> Draw;
        int Calls;
    };
    // The empty range (5, 5) and the reversed range (7, 3) must still take one word, so that later
    // draws do not shift with the bounds.
    const TCase Cases[] = {
        {"RandomInRange(0, 10)", [this] { Random.RandomInRange(0, 10); }, 1},
        {"RandomInRange(5, 5)", [this] { Random.RandomInRange(5, 5); }, 1},
        {"RandomInRange(7, 3)", [this] { Random.RandomInRange(7, 3); }, 1},
        {"RandomUnit", [this] { Random.RandomUnit(); }, 1},
        {"RandomSigned", [this] { Random.RandomSigned(); }, 2},
    };
    Random = TRandom(3);
    for (const TCase& Case : Cases)
        EXPECT_EQ(EngineCallsOf(Random, Case.Draw), Case.Calls) << Case.Name;
}

TEST_F(RandomTest, RandomInRangeIsHalfOpen)
{
    Random = TRandom(7);
    std::set<int32_t> Seen;
    for (int i = 0; i < 10000; ++i) {
        EXPECT_EQ(Random.RandomInRange(0, 1), 0);
        EXPECT_EQ(Random.RandomInRange(5, 5), 5);
        Seen.insert(Random.RandomInRange(0, 7));
    }
    EXPECT_EQ(Seen, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(RandomTest, RandomInRangeSpansTheWholeIntegerRangeWithoutOverflow)
{
    Random = TRandom(9);
    int32_t Lowest = INT_MAX;
    int32_t Highest = INT_MIN;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int32_t.
        const int32_t Value = Random.RandomInRange(INT_MIN, INT_MAX);
        Lowest = std::min(Lowest, Value);
        Highest = std::max(Highest, Value);
    }
    EXPECT_LT(Lowest, -1'000'000'000);
    EXPECT_GT(Highest, 1'000'000'000);
    EXPECT_LT(Highest, INT_MAX);
}

TEST_F(RandomTest, RandomSignedIsTriangularOnTheOpenInterval)
{
    Random = TRandom(11);
    const int Draws = 200000;
    std::array<int, 4> Quarters{}; // [-1, -0.5), [-0.5, 0), [0, 0.5), [0.5, 1)
    for (int i = 0; i < Draws; ++i) {
        const double Unit = Random.RandomUnit();
        ASSERT_GE(Unit, 0.0);
        ASSERT_LT(Unit, 1.0);
        const double Value = Random.RandomSigned();
        ASSERT_GT(Value, -1.0);
        ASSERT_LT(Value, 1.0);
        // Maps (-1, 1) to an index by truncation: -0.25 gives 1.5 and so quarter 1. The clamp
        // matters just below 1, where Value + 1 can round to 2 and give index 4.
        ++Quarters[static_cast<size_t>(std::clamp(static_cast<int>((Value + 1) * 2), 0, 3))];
    }
    // A triangle puts 1/8, 3/8, 3/8, 1/8 of its mass in the four quarters.
    const double Expected[] = {0.125, 0.375, 0.375, 0.125};
    for (size_t q = 0; q < 4; ++q)
        EXPECT_NEAR(static_cast<double>(Quarters[q]) / Draws, Expected[q], 0.005) << "quarter " << q;
}

TEST_F(RandomTest, ClampValueAppliesTheLowerBoundFirst)
{
    struct TCase {
        double Value, Min, Max, Expected;
    };
    // Crossed bounds reveal the order: with 1 and 0, the value 0.5 is raised to 1 and then lowered
    // to 0. NaN must come out as the lower bound.
    const TCase Cases[] = {
        {1.5, -1, 1, 1},
        {-1.5, -1, 1, -1},
        {0.3, -1, 1, 0.3},
        {-1, -1, 1, -1},
        {1, -1, 1, 1},
        {0.5, 1, 0, 0},
        {5, 1, 0, 0},
        {-5, 1, 0, 0},
        {NAN, -1, 1, -1},
    };
    for (const TCase& Case : Cases) {
        double Value = Case.Value;
        ClampValue(Value, Case.Min, Case.Max);
        EXPECT_EQ(Value, Case.Expected) << Case.Value << " in [" << Case.Min << ", " << Case.Max << "]";
    }
}
