#pragma once

#include <string>
#include <string_view>
#include <vector>

// The word as a POSIX shell reads it back: bare when it holds only safe characters,
// otherwise in single quotes, with each ' written as '\''.
std::string ShellQuote(std::string_view Word);

// A byte below 32 or DEL: a line break or terminal control that no quoting keeps inside one line.
bool HasControlCharacter(std::string_view Word);

// The word with each control character shown as ?, for a message of one line.
std::string Printable(std::string_view Word);

// The words as one command line. Raises minebots::Error for a word with a control character.
std::string ShellCommand(const std::vector<std::string>& Words);
