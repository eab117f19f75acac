/*
 * Steps a position through the held items; Current gives null until the first MoveNext and past
 * the end.
 */
#include "platform/host/CSnapshotIterator.h"

namespace rw {

UnknownPtr CSnapshotIterator::Current() {
    if (position_ == 0 || position_ > items_.size()) return nullptr;
    return items_[position_ - 1];
}

bool CSnapshotIterator::MoveNext() {
    if (position_ <= items_.size()) ++position_;
    return position_ <= items_.size();
}

}  // namespace rw
