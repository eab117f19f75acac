#pragma once

#include <cstdint>

namespace rw {

inline constexpr std::uintptr_t kCacheLine = 64;

// Asks the memory for every cache line of the bytes [first, last), to be read or (kWrite = 1)
// written, reading nothing. Walked as addresses from the first line's start, so that a range
// starting mid-line still reaches its last line and no pointer is formed past an object's end.
template <int kWrite = 0>
inline void FetchLines(std::uintptr_t first, std::uintptr_t last) {
    for (auto line = first & ~(kCacheLine - 1); line < last; line += kCacheLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(line), kWrite);
    }
}

// The same for the bytes of [first, last) of an object or array, to be read.
inline void FetchLines(const void* first, const void* last) {
    FetchLines(reinterpret_cast<std::uintptr_t>(first), reinterpret_cast<std::uintptr_t>(last));
}

}  // namespace rw
