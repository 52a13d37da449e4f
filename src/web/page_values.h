#pragma once

#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Values handed to the page: copies of the programs' arrays.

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
