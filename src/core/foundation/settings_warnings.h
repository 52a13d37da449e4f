#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace minebots::detail {

// One thing the loader could not use: the line it stands on (0 for the count of the rest) and why.
// The interface's warning adds the file it came from.
struct Warning {
    int64_t Line = 0;
    std::string Text;
};

}

// What the loader found in a settings file and could not use; the run goes on
// without it. Only the first few are kept, so a file of garbage costs little.
class TSettingsWarnings {
public:
    static constexpr size_t Kept = 10;

    void Add(int64_t Line, std::string Text);
    // Whether the next warning is kept: the text of one that is only counted need not be made.
    bool KeepsNext() const { return FFirst.size() < Kept; }
    int64_t Count() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    // The first ten warnings, then one of line 0 that counts the rest.
    std::vector<minebots::detail::Warning> Found() const;
    // The same as text: "line 3: ...", then "and 2 more warnings".
    std::vector<std::string> Lines() const;
    // Any warning is an error under --strict: raises minebots::SettingsError of no one setting, naming File
    // (where not empty) and the first warning, when there is one.
    void RefuseUnderStrict(const std::string& File) const;

private:
    std::vector<minebots::detail::Warning> FFirst;
    int64_t FCount = 0;
};
