#pragma once

#include <string>
#include <vector>

// A window program's arguments, split into Qt's own options (-platform NAME and
// the like, with one dash or two), which go to Qt, and the program's own.
struct TSplitArguments {
    std::vector<std::string> Qt;
    std::vector<std::string> Own;
};

TSplitArguments SplitQtArguments(const std::vector<std::string>& Arguments);
