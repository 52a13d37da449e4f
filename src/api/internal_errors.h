#pragma once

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

}
