#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IMousePointer.h"

namespace rw {

// Shows the wait pointer (or the shape given) for its scope and puts back the pointer that was in
// force, on every path out, a raised error included.
class WaitPointer {
public:
    // Raises what creating the mouse pointer component raises (429, 430); nothing is changed then.
    explicit WaitPointer(int32_t shown = mousepointer::Hourglass);
    // Never raises: a pointer that cannot be put back is left as it is.
    ~WaitPointer();
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

private:
    std::shared_ptr<IMousePointer> pointer_;
    int32_t previous_ = 0;
};

}  // namespace rw
