#pragma once

#include <cstdint>
#include <functional>

#include "support/ErrorOf.h"

namespace rw::test {

// The number of the RWError the call raises; 0 when it raises none.
inline int32_t FailureOf(const std::function<void()>& call) { return ErrorOf(call); }

}  // namespace rw::test
