// Built with each standard library by check.sh: the engine of a checkpoint's words, and the
// words this library takes from an engine, must be the same under all of them.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "checkpoint/engine_state.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ifstream File(argv[1]);
    const nlohmann::json Checkpoint = nlohmann::json::parse(File);
    TEngineState State;
    for (size_t i = 0; i < State.size(); ++i)
        State[i] = Checkpoint.at("random").at(i).get<uint64_t>();
    std::mt19937_64 Restored = EngineFromState(State);
    for (int i = 0; i < 1000; ++i)
        std::cout << Restored() << '\n';

    std::mt19937_64 Drawn(77);
    Drawn.discard(12345);
    for (uint64_t Word : EngineState(Drawn))
        std::cout << Word << '\n';
}
