#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace minebots {

// One key of a grid and the values to compare, as the user wrote them.
struct GridAxis {
    std::string Key;                 // a setting's name, as in Params.ini
    std::vector<std::string> Values; // read by the file's rules
};

// One run of a batch: a configuration (one value of every grid key) and a seed.
struct BatchRun {
    std::string Name; // such as "dMutationRate=0.2,seed=3"
    size_t Configuration = 0; // its index in the plan
    uint64_t Seed = 0;        // the seed it runs with
};

// The best and average fitness of each generation of one run; entry k is generation k + 1.
struct RunHistory {
    std::vector<double> Best;    // the highest fitness of each generation
    std::vector<double> Average; // the mean fitness of each generation
};

}
