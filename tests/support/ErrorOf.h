#pragma once

#include <cstdint>

#include "reportwriting/RWError.h"

namespace rw::test {

// The number of the run-time error `call` raises; 0 when it raises none. With `Error` a kind of
// run-time error (ComError: what the host sees), any other failure goes on to fail the test.
template <class Error = RWError>
int32_t ErrorOf(auto&& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace rw::test
