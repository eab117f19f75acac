#pragma once

#include <memory>
#include <utility>

#include "core/RWRuntime.h"

namespace rw {

// Puts `value` into one slot of the thread's runtime for the lifetime of the scope and puts the
// previous value back afterwards, into the same runtime even if the thread has started a new one
// meanwhile. How hosts and tests install the services the library reaches per thread.
template <class T>
class ScopedRuntimeSlot {
public:
    using Slot = std::shared_ptr<T>& (RWRuntime::*)();

    ScopedRuntimeSlot(Slot slot, std::shared_ptr<T> value)
        : runtime_(RWRuntime::Current()),
          slot_(slot),
          previous_(std::exchange((runtime_.get()->*slot_)(), std::move(value))) {}
    ~ScopedRuntimeSlot() { (runtime_.get()->*slot_)() = std::move(previous_); }
    ScopedRuntimeSlot(const ScopedRuntimeSlot&) = delete;
    ScopedRuntimeSlot& operator=(const ScopedRuntimeSlot&) = delete;

private:
    std::shared_ptr<RWRuntime> runtime_;
    Slot slot_;
    std::shared_ptr<T> previous_;
};

}  // namespace rw
