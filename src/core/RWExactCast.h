#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <typeinfo>

#include "reportwriting/IUnknown.h"

namespace rw {

// The object as a T when its class is exactly T, from one look at its dynamic type; else null.
template <class T, class U>
T* IfExactly(U* object) {
    // The most derived object is a T, so its address is the T's.
    return object && typeid(*object) == typeid(T) ? static_cast<T*>(dynamic_cast<void*>(object)) : nullptr;
}

// QueryInterface for a walk whose objects are almost all of exactly class T (the strips of a
// section, say): those are answered without the search through the bases that a cross cast
// makes; any other object (a subclass, another class, null) is asked through QueryInterface. The
// same answer as QueryInterface<T>.
template <class T, class U>
std::shared_ptr<T> QueryInterfaceExactFirst(const std::shared_ptr<U>& object) {
    if (T* exact = IfExactly<T>(object.get())) return std::shared_ptr<T>(object, exact);
    return QueryInterface<T>(object);
}

// The same for a plain pointer (a walk that holds no reference): dynamic_cast's answer.
template <class T, class U>
T* ExactFirstCast(U* object) {
    if (T* exact = IfExactly<T>(object)) return exact;
    return dynamic_cast<T*>(object);
}

// QueryInterface for a walk over objects of a few classes (the fields of a layout, say), where a
// cross cast through a deep hierarchy of virtual bases costs a thousand instructions. Where T
// lies in an object depends only on the object's class and on where the U it is asked through
// lies, so the answer for each pair is remembered, per thread, for the last few classes met
// (keyed by the address of the class's type_info: an unequal address only costs a real cast).
// The same answer as QueryInterface<T>.
template <class T, class U>
std::shared_ptr<T> QueryInterfaceByClass(const std::shared_ptr<U>& object) {
    if (!object) return nullptr;
    struct Answer {
        const std::type_info* type = nullptr;
        std::ptrdiff_t from = 0;  // where the U lies in the whole object
        std::ptrdiff_t to = 0;    // where the T lies in it
        bool found = false;
    };
    thread_local std::array<Answer, 8> answers{};
    thread_local std::size_t next = 0;
    const std::type_info* type = &typeid(*object);
    const auto* whole = static_cast<const char*>(dynamic_cast<const void*>(object.get()));
    const std::ptrdiff_t from = reinterpret_cast<const char*>(object.get()) - whole;
    for (const Answer& answer : answers) {
        if (answer.type != type || answer.from != from) continue;
        if (!answer.found) return nullptr;
        return std::shared_ptr<T>(object, reinterpret_cast<T*>(const_cast<char*>(whole) + answer.to));
    }
    auto cast = QueryInterface<T>(object);
    Answer& learnt = answers[next++ % answers.size()];
    learnt = Answer{type, from, cast ? reinterpret_cast<const char*>(cast.get()) - whole : 0, cast != nullptr};
    return cast;
}

}  // namespace rw
