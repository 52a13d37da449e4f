// Each frame kernel steps the sweepers exactly as they step one by one, on inputs chosen to be hard
// for the vector math, and stops on an error where the one-by-one frame stops.
#include <functional>
#include <string>

#include "core/kernels/kernel_choice.h"
#include "core/simulation/controller.h"
#include "core/simulation/state_hash.h"
#include "edited_state.h"
#include "support.h"

namespace {

}

// Steps two worlds with equal settings and seeds side by side, one through the frame kernel under
// test and one with no kernel, and requires equal state hashes. TTwinWorlds holds the pair, and
// its Change applies one edit to both, so a difference can only arise in the stepping. Hard inputs
// come from editing the settings before the worlds are built, or the state afterwards. The
// parameterised tests run once for each kernel in FrameKernels(), and GoogleTest picks up PrintTo
// to show a kernel by name instead of by address.
void PrintTo(const TFrameKernel* Kernel, std::ostream* Stream)
{
    *Stream << Kernel->Name;
}

namespace {

class FrameKernelTest : public TSeededTest, public ::testing::WithParamInterface<const TFrameKernel*> {
protected:
    // A skip in SetUp keeps the test body from running, so no instruction that the CPU lacks is
    // executed.
    void SetUp() override
    {
        if (!KernelRunsHere(*GetParam()))
            GTEST_SKIP() << "this CPU cannot run the " << GetParam()->Name << " kernel";
    }
};

// Edit has to act before the controllers are built, since they take the settings in their
// constructor; Prepare acts on the finished controllers.
struct THardCase {
    const char* Name;
    std::function<void(TParams&)> Edit;
    std::function<void(TController&)> Prepare;
};

// The same world twice: one stepped by the kernel, one sweeper by sweeper.
struct TTwinWorlds {
    TTwinWorlds(const TParams& Settings, const TFrameKernel& Kernel)
        : Batched(Settings, ByKernel, {.Kernel = &Kernel}), Reference(Settings, OneByOne, {.Kernel = nullptr})
    {
    }
    void Change(const std::function<void(TController&)>& Edit)
    {
        Edit(Batched);
        Edit(Reference);
    }
    uint64_t BatchedHash() const { return StateHash(Batched, ByKernel); }
    uint64_t ReferenceHash() const { return StateHash(Reference, OneByOne); }

    // Members are initialised in the order of declaration, so the generators must stay above the
    // controllers that receive them. They are two with one seed, not one shared: draws by one
    // world would otherwise shift the numbers the other gets.
    TRandom ByKernel{5};
    TRandom OneByOne{5};
    TController Batched;
    TController Reference;
};

// Compared after every frame.
void ExpectSameFrames(const TFrameKernel& Kernel, const TParams& Settings, const THardCase& Case)
{
    TTwinWorlds Worlds(Settings, Kernel);
    Worlds.Change(Case.Prepare);
    for (int Frame = 0; Frame < 60; ++Frame) {
        Worlds.Batched.Update();
        Worlds.Reference.Update();
        // A failed ASSERT leaves only this function, so the report names the first frame that
        // differs and the caller goes on to its next case.
        ASSERT_EQ(Worlds.BatchedHash(), Worlds.ReferenceHash()) << Case.Name << ", frame " << Frame;
    }
}

}

TEST_P(FrameKernelTest, StepsLikeTheOneByOneFrameOnHardInputs)
{
    const THardCase Cases[] = {
        {"headings far from zero", [](TParams&) {},
            [](TController& Controller) {
                EditState(Controller, [](TControllerState& State) {
                    // Gives 1000000, -1000355, 1000710 and so on. A sine or cosine of such an
                    // angle must first take off about 159,000 full turns, where a small difference
                    // in method shows up in the last bits.
                    for (size_t i = 0; i < State.Sweepers.size(); ++i)
                        State.Sweepers[i].Rotation = (i % 2 ? -1 : 1) * (1e6 + 355.0 * static_cast<double>(i));
                });
            }},
        {"saturated sigmoids", [](TParams&) {},
            [](TController& Controller) {
                EditState(Controller, [](TControllerState& State) {
                    for (TGenomeState& Genome : State.Genomes)
                        for (double& Weight : Genome.Weights)
                            Weight *= 800;
                });
            }},
        {"a response other than 1", [](TParams& Edited) { Edited.dActivationResponse = 0.37; }, [](TController&) {}},
        {"two hidden layers of three",
            [](TParams& Edited) {
                Edited.iNumHidden = 2;
                Edited.iNeuronsPerHiddenLayer = 3;
            },
            [](TController&) {}},
        {"crowded mines that move every frame",
            [](TParams& Edited) {
                // 37 is no multiple of 2, 4 or 8, the doubles that fit in an SSE2, AVX or AVX-512
                // register. In eights it is 4 x 8 + 5, so a full-width pass over the sweepers
                // leaves a remainder.
                Edited.iNumSweepers = 37;
                Edited.iNumMines = 3;
                Edited.dMineScale = 60;
            },
            [](TController&) {}},
    };
    for (const THardCase& Case : Cases) {
        // A fresh copy for each case, so that one case's edits do not carry over into the next.
        TParams Edited = Settings;
        Case.Edit(Edited);
        ExpectSameFrames(*GetParam(), Edited, Case);
    }
}

// The kernels read a copy of the weights; weights loaded between frames must reach it.
TEST_P(FrameKernelTest, SeesWeightsLoadedBetweenFrames)
{
    TTwinWorlds Worlds(Settings, *GetParam());
    for (int Frame = 0; Frame < 20; ++Frame) {
        // Ten frames have already used the old weights when genome 3 takes those of genome 7. A
        // kernel still stepping with its earlier copy would part from the reference world from
        // this frame on.
        if (Frame == 10)
            Worlds.Change([](TController& Controller) {
                EditState(Controller, [](TControllerState& State) { State.Genomes[3].Weights = State.Genomes[7].Weights; });
            });
        Worlds.Batched.Update();
        Worlds.Reference.Update();
        ASSERT_EQ(Worlds.BatchedHash(), Worlds.ReferenceHash()) << "frame " << Frame;
    }
}

TEST_P(FrameKernelTest, StopsAtTheSweeperThatRaises)
{
    struct TCase {
        const char* Name;
        std::function<void(TParams&)> Edit;
        std::function<void(TController&)> Prepare;
        const char* Message;
    };
    const TCase Cases[] = {
        {"no direction to the closest mine", [](TParams&) {},
            [](TController& Controller) {
                // Puts sweeper 6 exactly on a mine. The offset to its closest mine is then (0, 0),
                // and scaling that to length 1 divides 0 by 0, which is an invalid operation.
                EditState(Controller, [](TControllerState& State) { State.Sweepers[6].Position = State.Mines[3]; });
            },
            "Invalid floating point operation"},
        {"a response of 0", [](TParams& Edited) { Edited.dActivationResponse = 0; }, [](TController&) {},
            "Floating point division by zero"},
    };
    for (const TCase& Case : Cases) {
        TParams Edited = Settings;
        Case.Edit(Edited);
        TTwinWorlds Worlds(Edited, *GetParam());
        Worlds.Change(Case.Prepare);
        EXPECT_ERROR(Worlds.Batched.Update(), Case.Message) << Case.Name;
        EXPECT_ERROR(Worlds.Reference.Update(), Case.Message) << Case.Name;
        // The hashes are taken after both updates have failed midway, so the kernel must leave the
        // same partly stepped state behind as the one-by-one frame, not just raise the same error.
        EXPECT_EQ(Worlds.BatchedHash(), Worlds.ReferenceHash()) << Case.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, FrameKernelTest, ::testing::ValuesIn(FrameKernels()),
    [](const auto& Info) { return std::string(Info.param->Name); });

TEST(KernelChoiceTest, NamesAreCheckedAndTheWidestRunsHere)
{
    // Null is a valid answer here: it is the choice that steps the sweepers one by one. An unknown
    // name raises an error instead, as the check on "avx3" shows.
    EXPECT_EQ(KernelNamed("scalar"), nullptr);
    ASSERT_NE(WidestKernel(), nullptr) << "every x86-64 CPU has SSE2";
    EXPECT_TRUE(KernelRunsHere(*WidestKernel()));
    EXPECT_ERROR(KernelNamed("avx3"), "No frame kernel is named \"avx3\"; there are scalar, sse2, sse4, avx, avx2, avx512");
    for (const TFrameKernel* Kernel : FrameKernels()) {
        // A known name is also refused when the CPU cannot run it. On a machine that runs every
        // kernel this loop checks nothing.
        if (!KernelRunsHere(*Kernel)) {
            EXPECT_ERROR(
                KernelNamed(Kernel->Name), "The " + std::string(Kernel->Name) + " kernel needs a CPU feature this machine lacks");
        }
    }
}
