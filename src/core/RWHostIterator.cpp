/*
 * Wraps a library iterator for the host: each member passes the thread door, then forwards to the
 * wrapped walk.
 */
#include "core/RWHostIterator.h"

#include "core/IRWHostFaced.h"
#include "core/modRWErrorTrap.h"

namespace rw {

UnknownPtr RWHostIterator::Current() {
    Pass();
    // The face conversion runs inside HostPlain too, so its errors 5 and 91 are converted like the
    // walk's own.
    return HostPlain([&] { return RWHostFace(walk_->Current()); });
}

bool RWHostIterator::MoveNext() {
    Pass();
    return HostPlain([&] { return walk_->MoveNext(); });
}

void RWHostIterator::Reset() {
    Pass();
    HostPlain([&] { walk_->Reset(); });
}

std::shared_ptr<IZEPIterator> RWHostWalk(std::shared_ptr<IZEPIterator> walk) {
    return walk ? std::make_shared<RWHostIterator>(std::move(walk)) : nullptr;
}

}  // namespace rw
