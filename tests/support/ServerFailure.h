#pragma once

#include <cstdint>
#include <functional>

#include "reportwriting/RWError.h"

namespace rw::test {

// The number of the RWError the call raises; 0 when it raises none.
inline int32_t FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const RWError& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace rw::test
