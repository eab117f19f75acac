#pragma once

#include <memory>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPIterator.h"

namespace rw {

// The walk the host is handed: steps the library's own iterator and answers the host face of each
// item it stands on (RWHostFace), so the host walks faces while the library walks its model
// objects, at the cost of one cast per step. Every member raises a failure of the walk as a
// ComError; Current answers what the walk answers when it stands on nothing (null, or its error).
class RWHostIterator : public IZEPIterator, private RWOwnDoor {
public:
    explicit RWHostIterator(std::shared_ptr<IZEPIterator> walk) : walk_(std::move(walk)) {}

    UnknownPtr Current() override;
    bool MoveNext() override;
    void Reset() override;

private:
    std::shared_ptr<IZEPIterator> walk_;
};

// The host's walk over `walk`; null for no walk.
std::shared_ptr<IZEPIterator> RWHostWalk(std::shared_ptr<IZEPIterator> walk);

}  // namespace rw
