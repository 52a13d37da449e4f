#pragma once

#include <string>
#include <string_view>
#include <vector>

// The word as a POSIX shell reads it back: bare when it holds only safe characters,
// otherwise in single quotes, with each ' written as '\''.
std::string ShellQuote(std::string_view Word);

// The words as one command line.
std::string ShellCommand(const std::vector<std::string>& Words);
