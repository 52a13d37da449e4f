#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <string>

// What the class's leaderboard asks of the programs: a claimed run done again, and the groups of
// claims ranked as a batch ranks its configurations. What fails raises the programs' error.

// The run of Changes (over the shipped settings) and Seed for Generations generations:
// {score, network, best}, score being the best fitness of the last generation and network
// the text of the --save-best file of its champion.
emscripten::val ReplayRun(const emscripten::val& Changes, const std::string& Seed, int32_t Generations);

// Groups: an array of arrays of scores. The groups by their mean, highest first, equal means in the
// order given: [{group, count, mean, sd, low, high, p}], p Welch's p-value against the first
// (undefined where no test is made), low and high the 95 % interval of the mean.
emscripten::val RankGroups(const emscripten::val& Groups);
