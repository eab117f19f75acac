#pragma once

#include <cstdint>

#include "reportwriting/RWError.h"

namespace rw::test {

// The number of the run-time error `call` raises; 0 when it raises none.
int32_t ErrorOf(auto&& call) {
    try {
        call();
    } catch (const RWError& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace rw::test
