#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace rw {

// Copies `text` to `at` and answers the byte after it. The writers' pieces are mostly a few bytes
// long, where a call to memcpy would cost more than the copy: two overlapping moves of a fixed
// width do it. The room at `at` must hold the text.
inline char* PutText(char* at, std::string_view text) {
    const char* from = text.data();
    const std::size_t size = text.size();
    if (size >= 8 && size <= 16) {
        std::memcpy(at, from, 8);
        std::memcpy(at + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(at, from, 4);
        std::memcpy(at + size - 4, from + size - 4, 4);
    } else if (size < 4) {
        for (std::size_t i = 0; i < size; ++i) at[i] = from[i];
    } else {
        std::memcpy(at, from, size);
    }
    return at + size;
}

}  // namespace rw
