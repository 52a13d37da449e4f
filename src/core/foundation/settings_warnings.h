#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the loader found in a settings file and could not use; the run goes on
// without it. Only the first few are kept, so a file of garbage costs little.
class TSettingsWarnings {
public:
    static constexpr size_t Kept = 10;

    void Add(std::string Text);
    // Whether the next warning is kept: the text of one that is only counted need not be made.
    bool KeepsNext() const { return FFirst.size() < Kept; }
    int64_t Count() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    // The first ten warnings, then one line that counts the rest.
    std::vector<std::string> Lines() const;

private:
    std::vector<std::string> FFirst;
    int64_t FCount = 0;
};
