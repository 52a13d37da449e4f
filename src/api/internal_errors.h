#pragma once

#include <utility>

#include "core/foundation/errors.h"
#include "io/files/file_error.h"
#include "minebots/errors.h"

namespace minebots {

// Calls Work, turning the library's own exceptions into the interface's: a file error into
// FileError, any other into Error, with the same text.
template <typename TWork> decltype(auto) Translated(TWork&& Work)
{
    try {
        return std::forward<TWork>(Work)();
    } catch (const TFileError& Failure) {
        throw FileError(Failure.what(), Failure.Path(), Failure.Reason());
    } catch (const TMinebotsError& Failure) {
        throw Error(Failure.what());
    }
}

}
