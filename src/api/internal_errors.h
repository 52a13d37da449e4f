#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace minebots {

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
