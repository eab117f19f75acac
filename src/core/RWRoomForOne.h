#pragma once

#include <cstddef>

namespace rw {

// Makes room for one more element, growing the way push_back would (doubling), so that a
// push_back or insert of one element after it allocates nothing and cannot fail. An edit that must
// either complete or change nothing takes its room first, while failing still changes nothing.
template <class Vector>
void RoomForOne(Vector& vector) {
    if (vector.size() < vector.capacity()) return;
    vector.reserve(vector.size() < 4 ? std::size_t{4} : 2 * vector.size());
}

}  // namespace rw
