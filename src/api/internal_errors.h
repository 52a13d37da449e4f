#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/foundation/errors.h"
#include "io/files/file_error.h"
#include "minebots/errors.h"

namespace minebots {

static_assert(static_cast<int>(TFault::InvalidOutputCount) == static_cast<int>(Fault::InvalidOutputCount),
    "the interface's kinds of fault are the library's, in its order");

// Calls Work, turning the library's own exceptions into the interface's by their type: a file error
// into FileError, a setting's into SettingsError, any other into Error of its kind of fault, with the same text.
template <typename TWork> decltype(auto) Translated(TWork&& Work)
{
    try {
        return std::forward<TWork>(Work)();
    } catch (const TFileError& Failure) {
        throw FileError(Failure.what(), Failure.Path(), Failure.Reason());
    } catch (const TSettingError& Failure) {
        throw SettingsError(Failure.what(), Failure.Key(), Failure.Value());
    } catch (const TMinebotsError& Failure) {
        throw Error(Failure.what(), static_cast<Fault>(Failure.Fault()));
    }
}

// Items[Index], or std::out_of_range (IndexError in Python) saying which indices there are, rather
// than the standard library's own text.
template <typename TItems> decltype(auto) ItemAt(TItems& Items, size_t Index, const char* What)
{
    if (Index >= Items.size())
        throw std::out_of_range(std::string(What) + " " + std::to_string(Index) + " does not exist: there are "
            + std::to_string(Items.size()) + (Items.empty() ? "" : " (0 to " + std::to_string(Items.size() - 1) + ")"));
    return Items[Index];
}

}
