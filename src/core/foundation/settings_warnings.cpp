/*
 * Gathers warnings, keeping the first ten and counting the rest, and gives them out as records, as
 * text or as one exception. Lines formats what Found returns, so both hold the same entries in the
 * same order.
 */
#include "core/foundation/settings_warnings.h"

#include "core/foundation/faults.h"

namespace {

std::string TextOf(const minebots::detail::Warning& Warning)
{
    return Warning.Line == 0 ? Warning.Text : "line " + std::to_string(Warning.Line) + ": " + Warning.Text;
}

std::string CountOf(int64_t Count)
{
    return std::to_string(Count) + (Count == 1 ? " warning" : " warnings");
}

}

void TSettingsWarnings::Add(int64_t Line, std::string Text)
{
    if (FFirst.size() < Kept)
        FFirst.push_back({Line, std::move(Text)});
    ++FCount;
}

std::vector<minebots::detail::Warning> TSettingsWarnings::Found() const
{
    std::vector<minebots::detail::Warning> Result = FFirst;
    // After 12 calls of Add, ten are kept and Rest is 2, which adds the entry "and 2 more
    // warnings".
    const int64_t Rest = FCount - static_cast<int64_t>(FFirst.size());
    if (Rest > 0)
        Result.push_back({0, "and " + std::to_string(Rest) + (Rest == 1 ? " more warning" : " more warnings")});
    return Result;
}

std::vector<std::string> TSettingsWarnings::Lines() const
{
    std::vector<std::string> Result;
    for (const minebots::detail::Warning& Warning : Found())
        Result.push_back(TextOf(Warning));
    return Result;
}

void TSettingsWarnings::RefuseUnderStrict(const std::string& File) const
{
    // Also guards front() below: once the count is above 0, at least one warning has been kept.
    if (Empty())
        return;
    throw minebots::SettingsError((File.empty() ? "" : File + ": ") + TextOf(FFirst.front()) + " (" + CountOf(FCount)
            + ", and --strict makes warnings an error)",
        "", "");
}
