#pragma once

#include <memory>

#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// A server object filed in a folder of the repository, asked of the object.
class IFiledObject : public virtual IUnknown {
public:
    // The folder the object is filed in; null when it is in none. Fails with ObjectNotFound once
    // the object was deleted.
    virtual std::shared_ptr<IFolder> ParentFolder() const = 0;
};

}  // namespace rw
