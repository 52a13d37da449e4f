/*
 * Keeps the first warnings in full and only counts the others: after 12 calls of Add, Lines gives
 * ten texts and "and 2 more warnings".
 */
#include "core/foundation/settings_warnings.h"

void TSettingsWarnings::Add(std::string Text)
{
    if (FFirst.size() < Kept)
        FFirst.push_back(std::move(Text));
    ++FCount;
}

std::vector<std::string> TSettingsWarnings::Lines() const
{
    std::vector<std::string> Result = FFirst;
    const int64_t Rest = FCount - static_cast<int64_t>(FFirst.size());
    if (Rest > 0) {
        std::string Line = "and ";
        Line += std::to_string(Rest);
        Line += Rest == 1 ? " more warning" : " more warnings";
        Result.push_back(std::move(Line));
    }
    return Result;
}
