#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "reportwriting/IMousePointer.h"

namespace rw {

// The mouse pointer kept in a store shared by every instance, so a pointer set through one
// instance reads back through the next the library creates. The presenter, when given, is shown
// each pointer set (tests record them there). All calls come on the host's thread.
class CMousePointer : public IMousePointer {
public:
    using Store = std::shared_ptr<int32_t>;
    using Presenter = std::function<void(int32_t pointer)>;

    // Without a store, the one store of the process, which starts at the default pointer.
    explicit CMousePointer(Store store = nullptr, Presenter presenter = nullptr);

    int32_t Pointer() const override { return *store_; }
    void SetPointer(int32_t pointer) override;

private:
    Store store_;
    Presenter presenter_;
};

}  // namespace rw
