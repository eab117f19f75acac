#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// A search of the server's repository, made as an object of type 39 (kTypeSearch) through the
// object source. Criteria add up: an object is found when its type or subtype is one of the types
// added (any object when none was) and, once a name is set, when it has that name.
class ISearch : public virtual IUnknown {
public:
    // Looks for objects whose type or subtype is `typeOrSubtype`.
    virtual void AddType(int32_t typeOrSubtype) = 0;
    // Looks only for objects of that name, compared without regard to ASCII case.
    virtual void SetNamePattern(const std::string& name) = 0;
    // The objects found now, in the order the repository keeps them; fails with ObjectNotFound
    // when the server is gone.
    virtual std::vector<std::shared_ptr<IServerObject>> Execute() = 0;
};

}  // namespace rw
