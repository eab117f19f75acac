#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWError.h"
#include "reportwriting/RWStatus.h"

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

// A call that raises its failure, answered as the library's members answer: status 3 with the
// error it raised in `errorInfo`, else status 1.
inline RWStatus StatusOf(auto&& call, ErrorInfoPtr& errorInfo) {
    try {
        call();
        return RWStatus::Done;
    } catch (const RWError& error) {
        errorInfo = std::make_shared<ErrorInfo>(error.Number(), error.Description(), "test");
        return RWStatus::Failed;
    }
}

}  // namespace rw::test
