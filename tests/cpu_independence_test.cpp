// A seeded run writes the same files on every CPU: with the C library's routines chosen for an older
// CPU, and through every frame kernel and closest-mine search the program can be made to use.
#include "core/kernels/kernel_choice.h"
#include "program_support.h"

namespace {

// Whole file contents, compared as text, so a difference in a last digit fails the test.
struct TRunFiles {
    std::string Statistics;
    std::string Agents;
};

class CpuIndependenceTest : public TProgramFolderTest {
protected:
    // The shipped settings, seeded, in the given environment.
    TRunFiles Run(int Seed, const std::vector<std::string>& Environment, const std::string& Name) const
    {
        // Files of the same Name are overwritten by the next run, so their contents are read back
        // before returning.
        const TProgramResult Result = RunProgram({Headless, "--seed", std::to_string(Seed), "--generations", "10", "--csv",
                                                     At(Name + ".csv"), "--agents", At(Name + "-agents.csv")},
            {.Environment = Environment, .Deadline = std::chrono::seconds(20 * Slowdown)});
        EXPECT_EQ(Result.Status, 0) << Name << ": " << Result.Errors;
        return {ReadFile(Folder / (Name + ".csv")), ReadFile(Folder / (Name + "-agents.csv"))};
    }
};

}

TEST_F(CpuIndependenceTest, EveryCpuAndEveryPathWritesTheSameFiles)
{
    // The first two ways hide CPU features from glibc, which then picks other versions of its
    // routines; the last two set the program's own choices. The seed and the options of a run stay
    // the same.
    std::vector<std::pair<std::string, std::vector<std::string>>> Ways = {
        {"older CPU", {"GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA"}},
        {"no AVX", {"GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-AVX"}},
        {"one by one", {"MINEBOTS_KERNEL=scalar"}},
        {"grid", {"MINEBOTS_MINE_SEARCH=grid"}},
    };
    for (const TFrameKernel* Kernel : FrameKernels()) {
        if (KernelRunsHere(*Kernel))
            Ways.push_back({Kernel->Name, {"MINEBOTS_KERNEL=" + std::string(Kernel->Name)}});
        else
            std::cout << "[ SKIPPED  ] the " << Kernel->Name << " kernel: this CPU cannot run it\n";
    }
    for (const int Seed : {1, 2}) {
        // Names without a value take these variables out of the environment, so settings of the
        // calling shell cannot turn the plain run into one of the Ways.
        const TRunFiles Plain = Run(Seed, {"GLIBC_TUNABLES", "MINEBOTS_KERNEL", "MINEBOTS_MINE_SEARCH"}, "plain");
        // A header and ten generations; without this check two empty files would count as equal.
        ASSERT_EQ(Rows(Plain.Statistics).size(), 11u);
        for (const auto& [Name, Environment] : Ways) {
            const TRunFiles Other = Run(Seed, Environment, "other");
            EXPECT_EQ(Other.Statistics, Plain.Statistics) << Name << ", seed " << Seed;
            EXPECT_EQ(Other.Agents, Plain.Agents) << Name << ", seed " << Seed;
        }
    }
}

TEST_F(CpuIndependenceTest, AKernelThatCannotRunIsRefused)
{
    ExpectOneErrorLine(RunHeadless({"--seed", "1", "--generations", "1"}, {.Environment = {"MINEBOTS_KERNEL=neon"}}),
        "No frame kernel is named \"neon\"");
    // Which kernels are tried depends on the machine: one that runs them all has nothing to refuse
    // here.
    for (const TFrameKernel* Kernel : FrameKernels())
        if (!KernelRunsHere(*Kernel))
            ExpectOneErrorLine(RunHeadless({"--seed", "1", "--generations", "1"},
                                   {.Environment = {"MINEBOTS_KERNEL=" + std::string(Kernel->Name)}}),
                "needs a CPU feature this machine lacks");
}
