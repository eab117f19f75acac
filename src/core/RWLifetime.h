#pragma once

#include <memory>

#include "reportwriting/RWError.h"

namespace rw {

// How long a model object belongs to its document, as the host's faces see it. The host may keep
// a face longer than its object lives there: a removed layout, strip, level, field or dataset, or
// anything of a document that is gone. Such an object still holds plain links to its document and
// owners, which may then point at freed memory, so a face asks IsLive before every member and
// refuses from then on (RWModelFace).
//
// A model class that a face stands for derives from RWLifetime and calls EndLifetime in its
// Terminate, in every mode that takes it out of its document (not in the first pass that only
// clears contents). A class whose life is decided elsewhere (a field handle, by its row) answers
// IsLive itself.
class RWLifetime {
public:
    virtual ~RWLifetime() = default;
    // False once the object was terminated.
    virtual bool IsLive() const { return !ended_; }

protected:
    void EndLifetime() { ended_ = true; }

private:
    bool ended_ = false;
};

// The object behind `link` while it is live; raises 91, naming `what`, once it is gone or ended.
// For an object that links to another the host may outlive (its own face, or a part it reaches).
template <class Object>
std::shared_ptr<Object> RWLockLive(const std::weak_ptr<Object>& link, const char* what) {
    auto object = link.lock();
    if (!object || !object->IsLive()) throw RWError::MissingObject(what);
    return object;
}

}  // namespace rw
