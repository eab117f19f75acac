#pragma once

#include <memory>

namespace rw {

// The root of every interface. Asking an object for another of its interfaces is
// std::dynamic_pointer_cast; objects are shared through std::shared_ptr.
class IUnknown {
public:
    virtual ~IUnknown() = default;
};

using UnknownPtr = std::shared_ptr<IUnknown>;

// Asks `object` for interface T; null when it does not implement T (or is null itself).
template <class T, class U>
std::shared_ptr<T> QueryInterface(const std::shared_ptr<U>& object) {
    return std::dynamic_pointer_cast<T>(object);
}

}  // namespace rw
