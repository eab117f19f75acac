#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/CRWStringConcatenator.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

// What every fuzz target shares: a failed property stops the run with its reason, so the fuzzer
// keeps the input that broke it.
namespace rw::fuzz {

inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

inline std::string TextOf(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// What `write(buffer, errorInfo, status)` appends to a new buffer, or "failed" when it fails.
template <class Writer>
std::string Written(const Writer& write) {
    CRWStringConcatenator buffer;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    buffer.Initialize(1000, errorInfo, status);
    if (status == RWStatus::Done) write(buffer, errorInfo, status);
    return status == RWStatus::Done ? buffer.GetString() : "failed";
}

}  // namespace rw::fuzz
