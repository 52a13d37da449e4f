// Any bytes as a checkpoint either give a world or one error of the program's
// own, and a world that is read writes a checkpoint that reads back the same, within its budget.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/foundation/faults.h"
#include "core/simulation/state_hash.h"
#include "io/checkpoint/checkpoint.h"
#include "io/checkpoint/json_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    std::unique_ptr<minebots::detail::World> World;
    try {
        World = WorldOfCheckpoint(ParseJsonText(std::string_view(reinterpret_cast<const char*>(Data), Size), CheckpointBudget));
    } catch (const minebots::Error&) {
        return 0;
    }
    const std::unique_ptr<minebots::detail::World> Again
        = WorldOfCheckpoint(ParseJsonText(CheckpointOf(*World).dump(), CheckpointBudget));
    if (StateHash(*Again) != StateHash(*World)) {
        std::fprintf(stderr, "broken: a checkpoint read back differs from the world it was written from\n");
        std::abort();
    }
    return 0;
}
