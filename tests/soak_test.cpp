// Long runs: memory stays flat but for the two histories, and every number stays finite.
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "core/simulation/controller.h"
#include "support.h"

// Every allocation of the test binary is counted.
namespace {

// Goes up with each block handed out and never down, so the difference of two reads is the number
// of allocations between them, freed or not.
std::atomic<int64_t> Allocations{0};
// Bytes held now, not bytes ever asked for: the usable size is added on allocation and the same
// size taken off on release, so a freed block leaves no trace.
std::atomic<int64_t> CountedBytes{0};

void* CountedAllocate(size_t Size) noexcept
{
    // operator new must return a non-null pointer even for size zero, while malloc(0) may return
    // null and would pass for a failure.
    void* Block = std::malloc(Size == 0 ? 1 : Size);
    if (Block) {
        ++Allocations;
        CountedBytes += static_cast<int64_t>(malloc_usable_size(Block));
    }
    return Block;
}

void* CountedAllocateOrThrow(size_t Size)
{
    void* Block = CountedAllocate(Size);
    if (!Block)
        throw std::bad_alloc();
    return Block;
}

void CountedRelease(void* Block) noexcept
{
    // The size has to be read before the free, after which the block may no longer be asked.
    // Deleting null is legal and counts nothing.
    if (Block)
        CountedBytes -= static_cast<int64_t>(malloc_usable_size(Block));
    std::free(Block);
}

}

void* operator new(size_t Size)
{
    return CountedAllocateOrThrow(Size);
}
void* operator new[](size_t Size)
{
    return CountedAllocateOrThrow(Size);
}
void* operator new(size_t Size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(Size);
}
void* operator new[](size_t Size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(Size);
}
void operator delete(void* Block) noexcept
{
    CountedRelease(Block);
}
void operator delete[](void* Block) noexcept
{
    CountedRelease(Block);
}
// The size passed in is ignored: the block itself is asked, so sized and unsized deletes take off
// the same number.
void operator delete(void* Block, size_t) noexcept
{
    CountedRelease(Block);
}
void operator delete[](void* Block, size_t) noexcept
{
    CountedRelease(Block);
}
void operator delete(void* Block, const std::nothrow_t&) noexcept
{
    CountedRelease(Block);
}
void operator delete[](void* Block, const std::nothrow_t&) noexcept
{
    CountedRelease(Block);
}

namespace {

// Measures in the unit of CountedBytes, so that the two can be subtracted. The pointer must be the
// start of a heap block, not a place inside one.
int64_t BufferBytes(const double* Buffer)
{
    return static_cast<int64_t>(malloc_usable_size(const_cast<double*>(Buffer)));
}

// What a run may grow by: the histories, one entry a generation, and the mine grid's slots, which
// double when a mine lands in a full cell, at most until a cell could hold every mine.
int64_t GrowingBytes(const TController& Controller)
{
    const TMineGrid Grid = Controller.GetMines().Grid();
    return BufferBytes(Controller.GetBestHistory().Values().data()) + BufferBytes(Controller.GetAverageHistory().Values().data())
        + BufferBytes(Grid.X) + BufferBytes(Grid.Y) + BufferBytes(Grid.Index);
}

// A failed ASSERT leaves this function alone: the test is marked failed, but its caller goes on.
void ExpectFinite(const TController& Controller)
{
    for (const TVector* History : {&Controller.GetBestHistory(), &Controller.GetAverageHistory()})
        for (double Value : History->Values())
            ASSERT_TRUE(std::isfinite(Value));
    for (int32_t i = 0; i < Controller.GetSweeperCount(); ++i) {
        TVector Weights;
        Controller.GetSweepers()[static_cast<size_t>(i)].Brain.CollectWeights(Weights);
        for (double Weight : Weights.Values())
            ASSERT_TRUE(std::isfinite(Weight));
        for (double Weight : Controller.GetGA().Population.GetGenome(i).Weights.Values())
            ASSERT_TRUE(std::isfinite(Weight));
        const TSVector2D& Position = Controller.GetSweepers()[static_cast<size_t>(i)].Position;
        ASSERT_TRUE(Position.X >= 0 && Position.X <= 400 && Position.Y >= 0 && Position.Y <= 400);
    }
}

// Runs whole generations and checks that the heap grew by the buffers that may grow alone.
void Soak(TController& Controller, int32_t Generations)
{
    // One call more than iNumTicks, since the extra update ends the generation: 21 calls for 20
    // ticks.
    const auto RunGeneration = [&Controller] {
        for (int32_t Call = 0; Call <= Controller.GetSettings().iNumTicks; ++Call)
            Controller.Update();
    };
    // Fifty generations of warm-up let the buffers that are filled once reach their size before
    // the baseline is taken.
    for (int i = 0; i < 50; ++i)
        RunGeneration();
    // Growth of the listed buffers cancels out: a history going from 1024 to 2048 bytes raises
    // both terms by 1024. The rest must match to the byte.
    const int64_t Bytes = CountedBytes - GrowingBytes(Controller);
    // Counts on from the warm-up, so Generations must be at least 50 for the total to come out.
    for (int32_t i = 50; i < Generations; ++i)
        RunGeneration();
    EXPECT_EQ(Controller.GetGenerations(), Generations);
    EXPECT_EQ(CountedBytes - GrowingBytes(Controller), Bytes);
    ExpectFinite(Controller);
}

}

class SoakTest : public TSeededTest {};

TEST_F(SoakTest, AFrameAllocatesNothing)
{
    // A generation far longer than the 2001 frames run here, so that none ends while allocations
    // are counted.
    Settings.iNumTicks = 1 << 30;
    TController Controller(Settings, Random);
    Controller.Update(); // the sweepers' buffers take their size
    const int64_t Before = Allocations;
    for (int Frame = 0; Frame < 2000; ++Frame)
        Controller.Update();
    EXPECT_EQ(Allocations - Before, 0);
    EXPECT_EQ(Controller.GetTicks(), 2001);
}

TEST_F(SoakTest, ASmallPopulationFor20000Generations)
{
    Settings.iNumSweepers = 4;
    Settings.iNumMines = 3;
    Settings.iNumTicks = 20;
    Settings.iNumElite = 2;
    Settings.iNumCopiesElite = 1;
    TController Controller(Settings, Random);
    Soak(Controller, 20000);
}

TEST_F(SoakTest, LongRunOfTheShippedSettings)
{
    TController Controller(Settings, Random);
    Soak(Controller, 2000);
    EXPECT_GT(Controller.GetBestHistory().Values().back(), Controller.GetBestHistory().GetValue(0)) << "the population learned";
}
