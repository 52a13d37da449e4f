// Writes arguments and the one-value functions' exp, sin and cos of them, for check.sh to compare
// with the same math compiled to WebAssembly: reference_values DIR.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/math/deterministic_math.h"

namespace {

void Write(const std::string& Path, const std::vector<double>& Values)
{
    FILE* File = std::fopen(Path.c_str(), "wb");
    if (File == nullptr || std::fwrite(Values.data(), sizeof(double), Values.size(), File) != Values.size()
        || std::fclose(File) != 0) {
        std::perror(Path.c_str());
        std::exit(1);
    }
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: reference_values DIR\n");
        return 2;
    }
    // Every kind of double by its bits, the sigmoid's arguments, headings and the edges.
    std::mt19937_64 Engine(42);
    std::vector<double> Arguments = {0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), 709.782712893384, -745.1332191019412, 0x1p20, 0x1.6ac5b262ca1ffp+849};
    while (Arguments.size() < 2'000'000) {
        const uint64_t Bits = Engine();
        double Any;
        std::memcpy(&Any, &Bits, sizeof Any);
        Arguments.push_back(Any);
        Arguments.push_back(std::uniform_real_distribution<double>(-40, 40)(Engine));
        Arguments.push_back(std::uniform_real_distribution<double>(-1e5, 1e5)(Engine));
        Arguments.push_back(std::uniform_real_distribution<double>(-800, 800)(Engine));
    }
    Arguments.resize(2'000'000); // an even count, for the lanes of two
    std::vector<double> Results;
    Results.reserve(3 * Arguments.size());
    for (const double X : Arguments) {
        double Sin;
        double Cos;
        DeterministicSinCos(X, Sin, Cos);
        Results.insert(Results.end(), {DeterministicExp(X), Sin, Cos});
    }
    Write(std::string(argv[1]) + "/arguments.bin", Arguments);
    Write(std::string(argv[1]) + "/results.bin", Results);
    return 0;
}
