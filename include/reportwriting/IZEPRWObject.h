#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// The kind of a host-visible model object, as IZEPRWObject.Type answers it.
enum class ZEPRWObjectType : int32_t {
    Document = 0,
    Field = 1,
    Group = 2,
    Layout = 3,
    Section = 4,
    Subsection = 5
};

// ID and kind of every host-visible model object.
class IZEPRWObject : public virtual IUnknown {
public:
    // Names the object within its loaded document, and only while that document is open: a
    // document loaded again (after a save and a reopen, from the same definition) numbers its
    // objects afresh, so an ID kept from before fails there (FindObject answers null or raises) or
    // names another object.
    virtual std::string ID() = 0;
    virtual ZEPRWObjectType Type() = 0;
};

}  // namespace rw
