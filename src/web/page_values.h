#pragma once

#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

// Values handed to the page: copies of the programs' arrays, and errors as values.

// A Float64Array of its own: the copy outlives the memory of Values.
template <typename TValues> emscripten::val DoublesOf(const TValues& Values)
{
    return emscripten::val::global("Float64Array").new_(emscripten::typed_memory_view(Values.size(), Values.data()));
}

// A Uint8Array of its own of Size bytes at Data.
inline emscripten::val BytesOf(const void* Data, size_t Size)
{
    return emscripten::val::global("Uint8Array").new_(emscripten::typed_memory_view(Size, static_cast<const uint8_t*>(Data)));
}

// What Work returns, or {error} with the programs' text if it throws.
template <typename TWork> emscripten::val Guarded(TWork&& Work)
{
    try {
        return Work();
    } catch (const std::exception& Failure) {
        emscripten::val Result = emscripten::val::object();
        Result.set("error", std::string(Failure.what()));
        return Result;
    }
}
