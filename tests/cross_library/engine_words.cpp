// Built with each standard library by check.sh: the engine of a checkpoint's words, and the
// words this library takes from an engine, must be the same under all of them.
#include <iostream>

#include "core/foundation/random.h"
#include "io/checkpoint/engine_state.h"

// Reads the 312 words of a checkpoint's "random" on standard input.
int main()
{
    TEngineState State;
    for (uint64_t& Word : State)
        if (!(std::cin >> Word))
            return 2;
    std::mt19937_64 Restored = EngineFromState(State);
    for (int i = 0; i < 1000; ++i)
        std::cout << Restored() << '\n';

    std::mt19937_64 Drawn(77);
    Drawn.discard(12345);
    for (uint64_t Word : EngineState(Drawn))
        std::cout << Word << '\n';

    // Streams derived from tuples, as the same fields of a run draw them.
    for (const uint64_t Number : {0ULL, 1ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        TRandom Stream = TRandom::Derived({1, 5, 3, Number});
        for (int i = 0; i < 100; ++i)
            std::cout << Stream.Engine() << '\n';
    }
}
