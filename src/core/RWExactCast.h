#pragma once

#include <memory>
#include <typeinfo>

#include "reportwriting/IUnknown.h"

namespace rw {

// QueryInterface for a walk whose objects are almost all of exactly class T (the strips of a
// section, say): one look at the dynamic type answers those without the search through the bases
// that a cross cast makes; any other object (a subclass, another class, null) is asked through
// QueryInterface. The same answer as QueryInterface<T>.
template <class T, class U>
std::shared_ptr<T> QueryInterfaceExactFirst(const std::shared_ptr<U>& object) {
    if (object && typeid(*object) == typeid(T)) {
        // The most derived object is a T, so its address is the T's.
        return std::shared_ptr<T>(object, static_cast<T*>(dynamic_cast<void*>(object.get())));
    }
    return QueryInterface<T>(object);
}

}  // namespace rw
