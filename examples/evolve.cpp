// Evolves the shipped settings for a few generations and prints their statistics as CSV.
#include <minebots/minebots.h>

#include <charconv>
#include <cstdio>
#include <string>

namespace {

std::string Shortest(double Value)
{
    char Text[32];
    // to_chars adds no terminating null, so the string is built from the start and the returned
    // end.
    return {Text, std::to_chars(Text, Text + sizeof(Text), Value).ptr};
}

}

int main()
{
    try {
        minebots::World World(minebots::Settings(), 1);
        World.RunGenerations(5);
        std::puts("generation,best_fitness,average_fitness");
        for (size_t k = 0; k < World.BestHistory().size(); ++k)
            std::printf("%zu,%s,%s\n", k + 1, Shortest(World.BestHistory()[k]).c_str(), Shortest(World.AverageHistory()[k]).c_str());
    } catch (const minebots::Error& Failure) {
        std::fprintf(stderr, "evolve: %s\n", Failure.what());
        return 1;
    }
}
